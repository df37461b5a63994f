#version 330 core
// The debug lines' fragment shader: the vertex colour as it is, so that each line shows the
// colour it was given (a collider's layer colour).

in vec4 v_color;

out vec4 o_color;

void main()
{
	o_color = v_color;
}
