// The overlay's vertex shader: its vertices arrive in clip space, so it only passes them on
// with their place in the glyph atlas and their colour.

void main(float2 i_position : POSITION, float2 i_atlasPosition : TEXCOORD, float4 i_color : COLOR,
	out float4 o_position : SV_POSITION, out float2 o_atlasPosition : TEXCOORD, out float4 o_color : COLOR)
{
	o_position = float4(i_position, 0.0, 1.0);
	o_atlasPosition = i_atlasPosition;
	o_color = i_color;
}
