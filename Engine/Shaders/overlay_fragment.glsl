#version 330 core
// The overlay's fragment shader: the vertex colour, as opaque as the glyph atlas is inked there
// (a filled rectangle samples a fully inked texel).

uniform sampler2D g_atlas;

in vec2 v_atlasPosition;
in vec4 v_color;

out vec4 o_color;

void main()
{
	o_color = vec4(v_color.rgb, v_color.a * texture(g_atlas, v_atlasPosition).r);
}
