#version 330 core
// The overlay's image fragment shader: the image's texel times the vertex colour, its tint.

uniform sampler2D g_image;

in vec2 v_atlasPosition;
in vec4 v_color;

out vec4 o_color;

void main()
{
	o_color = v_color * texture(g_image, v_atlasPosition);
}
