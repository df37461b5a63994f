#version 330 core
// The vertex shader of every effect: a mesh vertex from object space to clip space, with its
// colour passed on for the fragment shader to tint.
//
// The blocks are the engine's contract, byte for byte: PerFrame at binding 0 (both stages),
// PerDraw at binding 2 (this stage). Matrices are column by column and multiply column vectors.

layout(std140) uniform PerFrame
{
	mat4 viewTransform;
	mat4 projectionTransform;
	float systemSeconds;
	float simulationSeconds;
};

layout(std140) uniform PerDraw
{
	mat4 objectToWorld;
};

layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;

out vec4 v_color;

void main()
{
	gl_Position = projectionTransform * (viewTransform * (objectToWorld * vec4(i_position, 1.0)));
#ifdef BRENVIK_REMAP_DEPTH
	// The projection gives depth 0 to 1, and this context clips -1 to 1.
	gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
#endif
	v_color = i_color;
}
