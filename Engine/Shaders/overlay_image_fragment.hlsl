// The overlay's image fragment shader: the image's texel times the vertex colour, its tint.

Texture2D g_image : register(t0);
SamplerState g_sampler : register(s0);

float4 main(float4 i_position : SV_POSITION, float2 i_imagePosition : TEXCOORD, float4 i_color : COLOR) : SV_TARGET
{
	return i_color * g_image.Sample(g_sampler, i_imagePosition);
}
