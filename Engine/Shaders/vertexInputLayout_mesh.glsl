#version 330 core
// What every mesh's vertex format is checked against: a three-float position at location 0 and
// a four-component colour at location 1, the two inputs of the mesh vertex. It is never drawn
// with. The check sees only inputs that reach an output, and nothing reads this shader's
// outputs but the position, so both inputs feed it.

layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;

void main()
{
	gl_Position = vec4(i_position * i_color.rgb, i_color.a);
}
