// What every mesh's input layout is checked against: a three-float POSITION and a
// four-component COLOR, the two inputs of the mesh vertex. It is never drawn with; only its
// input signature matters, and both inputs feed the output so that neither is dropped.

float4 main(float3 i_position : POSITION, float4 i_color : COLOR) : SV_POSITION
{
	return float4(i_position * i_color.rgb, i_color.a);
}
