#version 330 core
// The overlay's vertex shader: its vertices arrive in clip space, so it only passes them on
// with their place in the glyph atlas and their colour.

layout(location = 0) in vec2 i_position;
layout(location = 1) in vec2 i_atlasPosition;
layout(location = 2) in vec4 i_color;

out vec2 v_atlasPosition;
out vec4 v_color;

void main()
{
	gl_Position = vec4(i_position, 0.0, 1.0);
	v_atlasPosition = i_atlasPosition;
	v_color = i_color;
}
