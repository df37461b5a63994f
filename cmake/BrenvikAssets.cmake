# The build's asset commands: each source under BRENVIK_ASSET_SOURCE_DIR becomes the file the
# engine loads under BRENVIK_DATA_DIR, whenever the source or its tool changes. The same file
# serves the engine's own tree and a game built against the installed package.
#
# Set before including it (or before the first call) to change:
#   BRENVIK_ASSET_SOURCE_DIR  the sources (default: the project's Assets/)
#   BRENVIK_DATA_DIR          the built data/ (default: data/ in the top build folder)
#   BRENVIK_GAME_NAME         the game a replay source is for (default: the project's name, lower case)
#   BRENVIK_LAYERS_SOURCE     the layers source of a collider source that names none, under
#                             BRENVIK_ASSET_SOURCE_DIR (default: collision/game.lua)
# The tools are the targets brenvik::asset-builder and, on Windows, brenvik::shader-compiler.
include_guard(GLOBAL)

# Kept in the cache, so that every folder of the project sees them.
if(NOT DEFINED BRENVIK_ASSET_SOURCE_DIR)
	set(BRENVIK_ASSET_SOURCE_DIR ${PROJECT_SOURCE_DIR}/Assets CACHE INTERNAL "")
endif()
if(NOT DEFINED BRENVIK_DATA_DIR)
	set(BRENVIK_DATA_DIR ${CMAKE_BINARY_DIR}/data CACHE INTERNAL "")
endif()
if(NOT DEFINED BRENVIK_GAME_NAME)
	string(TOLOWER ${PROJECT_NAME} game_name)
	set(BRENVIK_GAME_NAME ${game_name} CACHE INTERNAL "")
endif()
if(NOT DEFINED BRENVIK_LAYERS_SOURCE)
	set(BRENVIK_LAYERS_SOURCE collision/game.lua CACHE INTERNAL "")
endif()
# The language of the shader sources: HLSL for Direct3D on Windows, GLSL for OpenGL.
if(NOT DEFINED BRENVIK_SHADER_LANGUAGE)
	set(language glsl)
	if(WIN32)
		set(language hlsl)
	endif()
	set(BRENVIK_SHADER_LANGUAGE ${language} CACHE INTERNAL "")
endif()
if(BRENVIK_SHADER_LANGUAGE STREQUAL "glsl" AND NOT GLSLANG_VALIDATOR)
	find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)
endif()
set(BRENVIK_ENGINE_SHADER_DIR ${CMAKE_CURRENT_LIST_DIR}/../Engine/Shaders CACHE INTERNAL "")
if(DEFINED BRENVIK_PACKAGE_SHADER_DIR)
	set(BRENVIK_ENGINE_SHADER_DIR ${BRENVIK_PACKAGE_SHADER_DIR} CACHE INTERNAL "")
endif()

# brenvik_tool_command(VARIABLE TOOL): the command line that runs the tool target TOOL. A cross
# build runs the tools through its emulator, which CMake puts in front by itself only for the
# project's own targets, not for a package's imported ones.
function(brenvik_tool_command variable tool)
	set(command ${tool})
	get_target_property(is_imported ${tool} IMPORTED)
	if(is_imported AND CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
		set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${tool}>)
	endif()
	set(${variable} ${command} PARENT_SCOPE)
endfunction()

# With Makefiles a custom command's output has a rule only in the directory that made it, so a
# data target in another folder cannot build the files itself: each output gets a target here,
# and once every directory is read each data target depends on all of them.
function(brenvik_register_asset_output output output_path)
	string(MAKE_C_IDENTIFIER "data_${output}" target)
	add_custom_target(${target} DEPENDS ${output_path})
	set_property(GLOBAL APPEND PROPERTY BRENVIK_ASSET_TARGETS ${target})
endfunction()
function(brenvik_depend_on_asset_targets)
	get_property(targets GLOBAL PROPERTY BRENVIK_ASSET_TARGETS)
	get_property(data_targets GLOBAL PROPERTY BRENVIK_DATA_TARGETS)
	if(targets)
		foreach(data_target IN LISTS data_targets)
			add_dependencies(${data_target} ${targets})
		endforeach()
	endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brenvik_depend_on_asset_targets)

# brenvik_add_data_target(NAME): a target, built by default, that builds every asset; a game's
# program depends on it.
function(brenvik_add_data_target name)
	add_custom_target(${name} ALL)
	set_property(GLOBAL APPEND PROPERTY BRENVIK_DATA_TARGETS ${name})
endfunction()

# brenvik_add_asset(KIND SOURCE OUTPUT): OUTPUT (relative to data/) is built from SOURCE
# (relative to BRENVIK_ASSET_SOURCE_DIR) by the asset builder. An absolute OUTPUT is a file the
# game does not load, outside data/. The builder's depfile names the other sources it read (a
# collider's layers and mesh), so an asset is built again when one of those changes too.
function(brenvik_add_asset kind source output)
	set(source_path ${BRENVIK_ASSET_SOURCE_DIR}/${source})
	set(output_path ${BRENVIK_DATA_DIR}/${output})
	if(IS_ABSOLUTE ${output})
		set(output_path ${output})
		file(RELATIVE_PATH output ${CMAKE_BINARY_DIR} ${output})
	endif()
	# Outside data/, which is installed as it is.
	set(depfile ${CMAKE_BINARY_DIR}/AssetDependencies/${output}.d)
	brenvik_tool_command(asset_builder brenvik::asset-builder)
	add_custom_command(OUTPUT ${output_path}
		COMMAND ${asset_builder} --sources ${BRENVIK_ASSET_SOURCE_DIR} --game ${BRENVIK_GAME_NAME}
			--layers ${BRENVIK_LAYERS_SOURCE} --depfile ${depfile} ${kind} ${source_path} ${output_path}
		DEPENDS brenvik::asset-builder ${source_path}
		DEPFILE ${depfile}
		COMMENT "Building ${output}"
		VERBATIM)
	brenvik_register_asset_output(${output} ${output_path})
endfunction()

# brenvik_add_assets(KIND FOLDER): every Lua source FOLDER/NAME.lua (a replay: FOLDER/NAME.replay, an image:
# FOLDER/NAME.png)
# as brenvik_add_asset builds it, to FOLDER/NAME and the kind's extension under data/.
function(brenvik_add_assets kind folder)
	set(extension_mesh meshbin)
	set(extension_collider bincollider)
	set(extension_collisionlayers binlayers)
	set(extension_statemachine fsmbin)
	set(extension_sound wav)
	set(extension_replay replay)
	set(extension_course coursebin)
	set(extension_image image)
	if(NOT DEFINED extension_${kind})
		message(FATAL_ERROR "brenvik_add_assets: no folder rule for the kind \"${kind}\"")
	endif()
	set(source_extension lua)
	if(kind STREQUAL "replay")
		set(source_extension replay)
	elseif(kind STREQUAL "image")
		set(source_extension png)
	endif()
	file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${BRENVIK_ASSET_SOURCE_DIR}/${folder}
		${BRENVIK_ASSET_SOURCE_DIR}/${folder}/*.${source_extension})
	foreach(source IN LISTS sources)
		get_filename_component(name ${source} NAME_WE)
		brenvik_add_asset(${kind} ${folder}/${source} ${folder}/${name}.${extension_${kind}})
	endforeach()
endfunction()

# brenvik_add_shader(STAGE SOURCE OUTPUT): STAGE vert or frag. A GLSL source is checked by
# glslangValidator, then copied to data/ as the engine compiles it at load; an HLSL source is
# compiled to bytecode and the bytecode checked. An absolute SOURCE is a generated one.
function(brenvik_add_shader stage source output)
	set(source_path ${BRENVIK_ASSET_SOURCE_DIR}/${source})
	if(IS_ABSOLUTE ${source})
		set(source_path ${source})
	endif()
	set(output_path ${BRENVIK_DATA_DIR}/${output})
	if(BRENVIK_SHADER_LANGUAGE STREQUAL "hlsl")
		brenvik_add_bytecode_shader(${stage} ${source_path} ${output} ${output_path})
		return()
	endif()
	add_custom_command(OUTPUT ${output_path}
		COMMAND ${GLSLANG_VALIDATOR} -S ${stage} ${source_path}
		COMMAND ${CMAKE_COMMAND} -E copy ${source_path} ${output_path}
		DEPENDS ${source_path}
		COMMENT "Checking and copying data/${output}"
		VERBATIM)
	brenvik_register_asset_output(${output} ${output_path})
endfunction()

# brenvik_add_engine_shaders([VERTEX] [LAYOUT] [FLAT_COLOR] [OVERLAY]): the engine's own shaders
# where its loaders look by default: the standard vertex shader (cEffect::StandardVertexShaderPath),
# the layout every mesh is checked against (cInputLayout::StandardLayoutShaderPath), the
# flat-colour fragment shader (cEffect::LoadFlatColor) and the screen overlay's three shaders (its
# text's and its images') with its font (Renderer::StartStandardOverlay). None named: all four.
function(brenvik_add_engine_shaders)
	cmake_parse_arguments(arg "VERTEX;LAYOUT;FLAT_COLOR;OVERLAY" "" "" ${ARGN})
	if(NOT arg_VERTEX AND NOT arg_LAYOUT AND NOT arg_FLAT_COLOR AND NOT arg_OVERLAY)
		set(arg_VERTEX ON)
		set(arg_LAYOUT ON)
		set(arg_FLAT_COLOR ON)
		set(arg_OVERLAY ON)
	endif()
	set(folder ${BRENVIK_ENGINE_SHADER_DIR})
	set(language ${BRENVIK_SHADER_LANGUAGE})
	if(arg_VERTEX)
		brenvik_add_shader(vert ${folder}/standard.${language} shaders/vertex/standard.shader)
	endif()
	if(arg_LAYOUT)
		brenvik_add_shader(vert ${folder}/vertexInputLayout_mesh.${language} shaders/vertex/vertexInputLayout_mesh.shader)
	endif()
	if(arg_FLAT_COLOR)
		brenvik_add_shader(frag ${folder}/flat_color.${language} shaders/fragment/flat_color.shader)
	endif()
	if(arg_OVERLAY)
		brenvik_add_shader(vert ${folder}/overlay_vertex.${language} shaders/overlay/overlay_vertex.shader)
		brenvik_add_shader(frag ${folder}/overlay_fragment.${language} shaders/overlay/overlay_fragment.shader)
		brenvik_add_shader(frag ${folder}/overlay_image_fragment.${language} shaders/overlay/overlay_image_fragment.shader)
		brenvik_add_font(DejaVuSansMono.ttf)
	endif()
endfunction()

# brenvik_add_font(FILE): copies Debian's DejaVu font FILE (fonts-dejavu-core) into data/fonts/,
# with the font's licence (the package's copyright file) beside it.
set(BRENVIK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where Debian's DejaVu fonts are")
set(BRENVIK_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "The DejaVu fonts' licence")
function(brenvik_add_font file)
	set(font_path ${BRENVIK_DATA_DIR}/fonts/${file})
	set(licence_path ${BRENVIK_DATA_DIR}/fonts/LICENSE-DejaVu.txt)
	add_custom_command(OUTPUT ${font_path} ${licence_path}
		COMMAND ${CMAKE_COMMAND} -E copy ${BRENVIK_FONT_DIR}/${file} ${font_path}
		COMMAND ${CMAKE_COMMAND} -E copy ${BRENVIK_FONT_LICENCE} ${licence_path}
		DEPENDS ${BRENVIK_FONT_DIR}/${file} ${BRENVIK_FONT_LICENCE}
		COMMENT "Copying data/fonts/${file} and its licence"
		VERBATIM)
	brenvik_register_asset_output(fonts/${file} "${font_path};${licence_path}")
endfunction()

# The bytecode is written beside its final name and renamed once checked, so that a failed
# check leaves no output that looks up to date.
function(brenvik_add_bytecode_shader stage source_path output output_path)
	set(stage_name vertex)
	if(stage STREQUAL "frag")
		set(stage_name fragment)
	endif()
	set(unchecked_path ${output_path}.unchecked)
	set(check_command "")
	if(VKD3D_COMPILER)
		set(check_command COMMAND ${VKD3D_COMPILER} -x dxbc-tpf -b spirv-binary -o /dev/null ${unchecked_path})
	endif()
	get_filename_component(output_directory ${output_path} DIRECTORY)
	brenvik_tool_command(shader_compiler brenvik::shader-compiler)
	add_custom_command(OUTPUT ${output_path}
		COMMAND ${CMAKE_COMMAND} -E make_directory ${output_directory}
		COMMAND ${shader_compiler} ${stage_name} ${source_path} ${unchecked_path}
		${check_command}
		COMMAND ${CMAKE_COMMAND} -E rename ${unchecked_path} ${output_path}
		DEPENDS brenvik::shader-compiler ${source_path}
		COMMENT "Compiling and checking data/${output}"
		VERBATIM)
	brenvik_register_asset_output(${output} ${output_path})
endfunction()
