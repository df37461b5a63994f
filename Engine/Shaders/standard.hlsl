// The vertex shader of every effect: a mesh vertex from object space to clip space, with its
// colour passed on for the fragment shader to tint.
//
// The buffers are the engine's contract, byte for byte: PerFrame in b0 (both stages), PerDraw in
// b2 (this stage). Matrices are column by column and multiply column vectors, so they are
// declared column_major and multiplied with the vector on the right.

cbuffer PerFrame : register(b0)
{
	column_major float4x4 viewTransform;
	column_major float4x4 projectionTransform;
	float systemSeconds;
	float simulationSeconds;
};

cbuffer PerDraw : register(b2)
{
	column_major float4x4 objectToWorld;
};

void main(float3 i_position : POSITION, float4 i_color : COLOR, out float4 o_position : SV_POSITION,
	out float4 o_color : COLOR)
{
	o_position = mul(projectionTransform, mul(viewTransform, mul(objectToWorld, float4(i_position, 1.0))));
	o_color = i_color;
}
