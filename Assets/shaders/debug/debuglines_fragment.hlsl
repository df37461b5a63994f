// The debug lines' fragment shader: the vertex colour as it is, so that each line shows the
// colour it was given (a collider's layer colour).

float4 main(float4 i_position : SV_POSITION, float4 i_color : COLOR) : SV_TARGET
{
	return i_color;
}
