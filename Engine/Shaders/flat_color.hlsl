// The flat-colour effect's fragment shader: each fragment takes its mesh's vertex colour as it
// is. Drawn after the standard vertex shader.

float4 main(float4 i_position : SV_POSITION, float4 i_color : COLOR) : SV_TARGET
{
	return i_color;
}
