// The overlay's fragment shader: the vertex colour, as opaque as the glyph atlas is inked there
// (a filled rectangle samples a fully inked texel).

Texture2D g_atlas : register(t0);
SamplerState g_sampler : register(s0);

float4 main(float4 i_position : SV_POSITION, float2 i_atlasPosition : TEXCOORD, float4 i_color : COLOR) : SV_TARGET
{
	return float4(i_color.rgb, i_color.a * g_atlas.Sample(g_sampler, i_atlasPosition).r);
}
