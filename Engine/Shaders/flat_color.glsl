#version 330 core
// The flat-colour effect's fragment shader: each fragment takes its mesh's vertex colour as it
// is. Drawn after the standard vertex shader.

in vec4 v_color;

out vec4 o_color;

void main()
{
	o_color = v_color;
}
