/*
 * Builds state machines from Lua source text, checks the resulting bytes, errors and warnings,
 * then loads the bytes and checks how they are described. Build turns a source into an sBuilt,
 * whose bytes a test compares directly, writes to the scratch directory for cStateMachine::Load,
 * or hands to Testing::LoadFsmBytes. RunFsmdump runs the command-line tool as a separate process,
 * so that its output can be compared with what the FsmDump functions return in this one. A test
 * that loads a definition itself owns one reference and releases it at the end.
 */
#include "FsmTestFile.h"

#include <AssetBuilder/BuildStateMachine.h>
#include <fsmdump/FsmDump.h>
#include <Platform/Log.h>
#include <StateMachine/cStateMachine.h>
#include <StateMachine/cStateMachineDefinition.h>

#include <Support/cLogCapture.h>
#include <Support/cScratchDirectory.h>
#include <Support/PlatformTraits.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace brenvik
{
	namespace
	{
		struct sBuilt
		{
			// Stays false both when the source doesn't load as a Lua table and when the builder
			// refuses the table, so a test needs only this one flag.
			bool isBuilt = false;
			// A string serves as a byte container here: it holds NUL bytes, compares with == and
			// goes straight to WriteFile.
			std::string bytes;
			// Filled by the Lua loader or by the builder, whichever refuses the source.
			std::string error;
			// Warnings don't fail a build: isBuilt can be true while this holds entries.
			std::vector<std::string> warnings;
		};

		// Runs the two stages in order, Lua text to table and table to bytes. The chunk is always
		// called "test.lua", which is why the expected errors start with that name.
		sBuilt Build(const std::string& i_source)
		{
			sBuilt built;
			const Assets::cLuaTable table = Assets::cLuaTable::LoadText(i_source, "test.lua", built.error);
			// A source that didn't load has no table to build from; the error is already in place
			// and isBuilt is still false.
			if (!table.IsValid())
			{
				return built;
			}
			Assets::cByteWriter writer;
			built.isBuilt = Assets::BuildStateMachineWithWarnings(table, writer, built.error, built.warnings);
			// Copied whatever the builder returned, so the bytes mean something only when isBuilt
			// is true.
			built.bytes.assign(writer.GetBytes().begin(), writer.GetBytes().end());
			return built;
		}

		struct sCommandResult
		{
			// Stays -1 when the pipe can't be opened, which matches none of the exit codes the
			// tests expect (0, 1 and 2).
			int exitCode = -1;
			std::string output;
		};

		// Runs fsmdump with i_arguments; standard error joins standard output.
		sCommandResult RunFsmdump(const std::string& i_arguments)
		{
			sCommandResult result;
			// The arguments reach the shell unquoted. That lets a caller pass several in one
			// string, as "--dot " + path does, but a path with a space in it would arrive as two
			// arguments.
			const std::string command = std::string(FSMDUMP_PATH) + " " + i_arguments + " 2>&1";
			FILE* const pipe = popen(command.c_str(), "r");
			if (!pipe)
			{
				return result;
			}
			char buffer[4096];
			// Reads until fread returns 0. The pipe has to be drained before pclose, or a tool
			// that is still writing would lose its reader and end with a different status.
			for (size_t count; (count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
			{
				// Appends by count, because fread doesn't terminate the buffer.
				result.output.append(buffer, count);
			}
			const int status = pclose(pipe);
			// What pclose returns is a status whose encoding depends on the platform, not the exit
			// code itself.
			result.exitCode = Testing::GetExitCodeOfCommand(status);
			return result;
		}

		// The example layout's machine, written by name.
		constexpr const char* ExampleSource = R"(
			return {
				parameters = {
					{ name = "speed", type = "float", default = 1.5 },
					{ name = "jump", type = "trigger" },
				},
				initialState = "Idle",
				anyState = {
					{ to = "Idle", when = { { "jump" } } },
				},
				states = {
					{ name = "Idle", transitions = { { to = "Run", when = { { "speed", ">", 0 } } } } },
					{ name = "Run", transitions = { { to = "Idle", minimumTime = 0.5 } } },
				},
			}
		)";

		// GoogleTest constructs a new fixture for each test, so files written by one test aren't
		// seen by the next.
		class StateMachineBuilderTest : public testing::Test
		{
		protected:
			// Open before any capture, so that the captured lines are the loader's alone.
			StateMachineBuilderTest() { Log::EnsureOpen(); }

			// The tests write files through this and then open them by bare name, so it has to be
			// the working directory while a test runs. The paths to the tool, the assets and the
			// built data must therefore resolve from there too.
			Testing::cScratchDirectory m_directory;
		};
	}

	// Compares the whole file with a layout assembled by hand, so a change in record order,
	// padding or name order fails here even if the loader would still accept the file.
	TEST_F(StateMachineBuilderTest, ASourceBuildsIntoTheExactFile)
	{
		const sBuilt built = Build(ExampleSource);
		ASSERT_TRUE(built.isBuilt) << built.error;
		EXPECT_TRUE(built.warnings.empty());
		Testing::sFsmLayout expected = Testing::ExampleLayout();
		// The comparison includes the byte that the format leaves unused, and the builder is
		// expected to write zero there.
		expected.unusedByte = 0;
		EXPECT_EQ(built.bytes, expected.ToBytes());
	}

	// Load is the game's one call: the instance holds the definition's only reference, and a file that does not load
	// leaves the instance as it was, without a definition.
	TEST_F(StateMachineBuilderTest, LoadRunsABuiltFileAndHoldsItsOnlyReference)
	{
		const sBuilt built = Build(ExampleSource);
		ASSERT_TRUE(built.isBuilt) << built.error;
		m_directory.WriteFile("machine.fsmbin", built.bytes);
		cStateMachine machine;
		ASSERT_EQ(machine.Load("machine.fsmbin"), Outcomes::Success);
		ASSERT_NE(machine.GetDefinition(), nullptr);
		EXPECT_EQ(machine.GetDefinition()->GetReferenceCount(), 1u);
		EXPECT_STREQ(machine.GetName(), "machine.fsmbin");

		cStateMachine missing;
		// Starts after the successful load, so a captured line can come only from the failing one.
		const Testing::cLogCapture capture;
		EXPECT_TRUE(missing.Load("missing.fsmbin").Failed());
		EXPECT_EQ(missing.GetDefinition(), nullptr);
		EXPECT_FALSE(capture.GetLines().empty()) << "the failed load says why";
	}

	TEST_F(StateMachineBuilderTest, fsmdumpPrintsABuiltMachineBackByName)
	{
		// The counts in the first line of the text follow from this source: 1 transition from any
		// state, 2 from Ground, 1 from Air and 1 from Gone make 5, and their 1 + 1 + 2 + 2 + 0
		// conditions make 6. The initial state is the second one, so a description that simply
		// marked state 0 would fail.
		const sBuilt built = Build(R"(
			return {
				parameters = {
					{ name = "isOnGround", type = "bool", default = true },
					{ name = "speed", type = "float", default = -2.25 },
					{ name = "jumpPressed", type = "trigger" },
				},
				initialState = "Air",
				anyState = {
					{ to = "Gone", minimumTime = 0.25, when = { { "speed", "<", -20 } } },
				},
				states = {
					{ name = "Ground", transitions = {
						{ to = "Air", when = { { "jumpPressed" } } },
						{ to = "Air", minimumTime = 0.1, when = { { "not", "isOnGround" }, { "speed", "~=", 0 } } },
					} },
					{ name = "Air", transitions = { { to = "Ground", when = { { "isOnGround" }, { "speed", ">=", 0.5 } } } } },
					{ name = "Gone", transitions = { { to = "Air" } } },
				},
			}
		)");
		ASSERT_TRUE(built.isBuilt) << built.error;
		cStateMachineDefinition* const definition = Testing::LoadFsmBytes(built.bytes, "machine.fsmbin");
		ASSERT_NE(definition, nullptr);

		// A minimum time becomes "after", conditions become "when", and a transition with neither,
		// like Gone's, reads "always".
		EXPECT_EQ(FsmDump::DescribeAsText(*definition, "machine.fsmbin"),
			"machine.fsmbin: 3 parameters, 3 states, 5 transitions (1 from any state), 6 conditions\n"
			"\n"
			"parameters\n"
			"  0 isOnGround: bool, default true\n"
			"  1 speed: float, default -2.25\n"
			"  2 jumpPressed: trigger\n"
			"\n"
			"any state (tried first, never to the current state)\n"
			"  -> Gone after 0.25 s when speed < -20\n"
			"\n"
			"states\n"
			"  0 Ground\n"
			"    -> Air when jumpPressed\n"
			"    -> Air after 0.1 s when not isOnGround and speed ~= 0\n"
			"  1 Air (initial)\n"
			"    -> Ground when isOnGround and speed >= 0.5\n"
			"  2 Gone\n"
			"    -> Air always\n");
		// Edge labels count from 1 within each source, so Ground's two edges to Air stay
		// distinguishable and show the order of its transitions. Edges from any state are dashed
		// and start at a node of their own.
		EXPECT_EQ(FsmDump::DescribeAsDot(*definition, "machine"),
			"digraph \"machine\"\n"
			"{\n"
			"\trankdir=LR;\n"
			"\tnode [shape=box, style=rounded];\n"
			"\tstart [shape=point];\n"
			"\ts0 [label=\"Ground\"];\n"
			"\ts1 [label=\"Air\"];\n"
			"\ts2 [label=\"Gone\"];\n"
			"\tstart -> s1;\n"
			"\tany [shape=plaintext, label=\"any state\"];\n"
			"\tany -> s2 [label=\"1: after 0.25 s, speed < -20\", style=dashed];\n"
			"\ts0 -> s1 [label=\"1: jumpPressed\"];\n"
			"\ts0 -> s1 [label=\"2: after 0.1 s, not isOnGround and speed ~= 0\"];\n"
			"\ts1 -> s0 [label=\"1: isOnGround and speed >= 0.5\"];\n"
			"\ts2 -> s1 [label=\"1: always\"];\n"
			"}\n");
		// Gives back the reference that LoadFsmBytes returned.
		definition->DecrementReferenceCount();
	}

	// Each case expects the exact message, including the path to the offending element. The path
	// uses Lua's positions, which count from 1, so states[1] is the first state.
	TEST_F(StateMachineBuilderTest, ASourceWithAProblemIsRefusedWithItsPlace)
	{
		struct sCase
		{
			// Raw strings leave escapes to Lua: "A\0B" holds a backslash and a zero here and
			// becomes a NUL byte only when Lua reads it, so the C string isn't cut short. In the
			// last case, doubling "x" 16 times gives 65536 bytes; its terminator and the two bytes
			// of "A" bring the names to 65539.
			const char* source;
			const char* error;
		};
		// Each source is the body of the returned table.
		const std::vector<sCase> cases = {
			{R"(initialState = "A", states = { { name = "A", transitions = { { to = "Nowhere" } } } })",
				"test.lua: states[1].transitions[1].to: there is no state named \"Nowhere\""},
			{R"(initialState = "A", states = { { name = "A", transitions = { { to = "A", when = { { "nope" } } } } } })",
				"test.lua: states[1].transitions[1].when[1]: there is no parameter named \"nope\""},
			{R"(parameters = { { name = "speed", type = "float" }, { name = "speed", type = "bool" } },
				initialState = "A", states = { { name = "A" } })",
				"test.lua: parameters[2].name: there is already a parameter named \"speed\""},
			{R"(initialState = "A", states = { { name = "A" }, { name = "A" } })",
				"test.lua: states[2].name: there is already a state named \"A\""},
			{R"(parameters = { { name = "jump", type = "trigger" } }, initialState = "A",
				anyState = { { to = "A", when = { { "jump", "==", 1 } } } }, states = { { name = "A" } })",
				"test.lua: anyState[1].when[1]: only floats are compared with a value; test \"jump\" with { \"jump\" } "
				"or { \"not\", \"jump\" }"},
			{R"(parameters = { { name = "ground", type = "bool" } }, initialState = "A",
				anyState = { { to = "A", when = { { "ground", "<", 1 } } } }, states = { { name = "A" } })",
				"test.lua: anyState[1].when[1]: only floats are compared with a value; test \"ground\" with { "
				"\"ground\" } "
				"or { \"not\", \"ground\" }"},
			{R"(parameters = { { name = "speed", type = "float" } }, initialState = "A",
				anyState = { { to = "A", when = { { "not", "speed" } } } }, states = { { name = "A" } })",
				"test.lua: anyState[1].when[1]: the float \"speed\" is compared with a value: { \"speed\", \"~=\", 0 "
				"}"},
			{R"(parameters = { { name = "speed", type = "float" } }, initialState = "A",
				anyState = { { to = "A", when = { { "speed", "=<", 1 } } } }, states = { { name = "A" } })",
				"test.lua: anyState[1].when[1]: expected a comparison (< <= > >= == ~=), got \"=<\""},
			{R"(parameters = { { name = "speed", type = "float" } }, initialState = "A",
				anyState = { { to = "A", when = { { "speed", "<", 1e300 } } } }, states = { { name = "A" } })",
				"test.lua: anyState[1].when[1]: expected a value that a 32-bit float holds"},
			{R"(parameters = { { name = "jump", type = "trigger" } }, initialState = "A",
				anyState = { { to = "A", when = { { "isnt", "jump" } } } }, states = { { name = "A" } })",
				"test.lua: anyState[1].when[1]: a condition of two parts is { \"not\", parameter }"},
			{R"(parameters = { { name = "jump", type = "trigger" } }, initialState = "A",
				anyState = { { to = "A", when = { { "jump", "==", 1, 2 } } } }, states = { { name = "A" } })",
				"test.lua: anyState[1].when[1]: expected { parameter }, { \"not\", parameter } or "
				"{ parameter, comparison, value }"},
			{R"(parameters = { { name = "count", type = "int" } }, initialState = "A", states = { { name = "A" } })",
				"test.lua: parameters[1].type: expected \"float\", \"bool\" or \"trigger\", got \"int\""},
			{R"(parameters = { { name = "jump", type = "trigger", default = 1 } }, initialState = "A",
				states = { { name = "A" } })",
				"test.lua: parameters[1].default: a trigger has no default: it starts unset and is cleared after every "
				"update"},
			{R"(parameters = { { name = "", type = "float" } }, initialState = "A", states = { { name = "A" } })",
				"test.lua: parameters[1].name: a name can't be empty"},
			{R"(initialState = "A", states = { { name = "A\0B" } })",
				"test.lua: states[1].name: a name can't contain a NUL byte"},
			{R"(initialState = "A", states = { })", "test.lua: states: a state machine needs at least one state"},
			{R"(initialState = "B", states = { { name = "A" } })",
				"test.lua: initialState: there is no state named \"B\""},
			{R"(states = { { name = "A" } })", "test.lua: initialState: expected a string, got nil"},
			{R"(initialState = "A", states = { { name = "A", transitions = { { to = "A", minimumTime = -0.5 } } } })",
				"test.lua: states[1].transitions[1].minimumTime: expected seconds from 0 that a 32-bit float holds"},
			{R"(parameters = { { name = (function() local s = "x" for i = 1, 16 do s = s .. s end return s end)(),
				type = "float" } }, initialState = "A", states = { { name = "A" } })",
				"test.lua: there are 65539 bytes of names, but a state machine file holds at most 65535"},
		};
		for (const sCase& c : cases)
		{
			SCOPED_TRACE(c.source);
			// Wraps the body into a chunk that returns the table, as a real source does.
			const sBuilt built = Build(std::string("return { ") + c.source + " }");
			EXPECT_FALSE(built.isBuilt);
			EXPECT_EQ(built.error, c.error);
		}
	}

	// Reachability starts from the initial state and the targets of the any-state transitions,
	// then follows transitions onwards. A leads to B; D is entered from any state and leads to E.
	// C has a way out to A but no way in, so it alone is reported, as states[3].
	TEST_F(StateMachineBuilderTest, AStateThatNothingReachesIsAWarning)
	{
		const sBuilt built = Build(R"(
			return {
				initialState = "A",
				anyState = { { to = "D", minimumTime = 1 } },
				states = {
					{ name = "A", transitions = { { to = "B" } } },
					{ name = "B" },
					{ name = "C", transitions = { { to = "A" } } },
					{ name = "D", transitions = { { to = "E" } } },
					{ name = "E" },
				},
			}
		)");
		ASSERT_TRUE(built.isBuilt) << built.error;
		EXPECT_EQ(built.warnings,
			std::vector<std::string>{"states[3]: no transition leads to the state \"C\" from the initial state \"A\""});
	}

	// Ties the sources, the built files and the names together: renaming a state or parameter in a
	// source, or leaving the built data stale, fails here and not in the running game.
	TEST_F(StateMachineBuilderTest, TheGameMachinesLoadWithTheNamesTheGameUses)
	{
		struct sName
		{
			const char* name;
			eParameterType type;
		};
		struct sMachine
		{
			// The name without extension, from which the test forms the source path, the built
			// path and the title of the DOT graph.
			const char* file;
			std::vector<sName> parameters;
			std::vector<const char*> states;
		};
		// Lists names that must exist, not the whole content: a further state or parameter in a
		// source doesn't fail the test, and order isn't checked. An empty list, as for the gate's
		// parameters, skips its loop.
		const std::vector<sMachine> machines = {
			{"player",
				{{"isOnGround", eParameterType::Bool}, {"isAgainstWall", eParameterType::Bool},
					{"verticalSpeed", eParameterType::Float}, {"jumpPressed", eParameterType::Trigger},
					{"fellOut", eParameterType::Trigger}},
				{"Grounded", "LeftEdge", "Airborne", "WallSlide", "Respawning"}},
			{"crumble", {{"playerLanded", eParameterType::Trigger}}, {"Solid", "Shaking", "Fallen", "Returning"}},
			{"mover", {{"progress", eParameterType::Float}}, {"MovingRight", "MovingLeft", "WaitRight", "WaitLeft"}},
			{"gate", {}, {"Closed", "Opening", "Open", "Closing"}},
		};
		for (const sMachine& machine : machines)
		{
			SCOPED_TRACE(machine.file);
			const std::string source =
				Testing::ReadWholeTextFile(std::string(BRENVIK_ASSETS_DIR) + "/statemachines/" + machine.file + ".lua");
			const sBuilt built = Build(source);
			ASSERT_TRUE(built.isBuilt) << built.error;
			EXPECT_TRUE(built.warnings.empty());

			const std::string path =
				std::string(BRENVIK_DATA_PARENT) + "/data/statemachines/" + machine.file + ".fsmbin";
			EXPECT_EQ(Testing::ReadWholeTextFile(path), built.bytes) << "the built file is the source's";
			// Covers the load and the lookups below. A lookup that misses logs a line, so the
			// check for no lines holds only if each name was found.
			const Testing::cLogCapture capture;
			cStateMachineDefinition* definition = nullptr;
			ASSERT_EQ(cStateMachineDefinition::Load(path.c_str(), definition), Outcomes::Success);
			for (const sName& parameter : machine.parameters)
			{
				const uint16_t index = definition->FindParameterIndex(parameter.name);
				// Asserted because the next line uses the index to read the parameter array, which
				// InvalidIndex would overrun.
				ASSERT_NE(index, cStateMachineDefinition::InvalidIndex);
				EXPECT_EQ(definition->GetParameters()[index].type, parameter.type) << parameter.name;
			}
			for (const char* const state : machine.states)
			{
				EXPECT_NE(definition->FindStateIndex(state), cStateMachineDefinition::InvalidIndex);
			}
			EXPECT_TRUE(capture.GetLines().empty());

			const sCommandResult text = RunFsmdump(path);
			EXPECT_EQ(text.exitCode, 0);
			// The tool was given a full path but is expected to print only the file name.
			EXPECT_EQ(text.output, FsmDump::DescribeAsText(*definition, std::string(machine.file) + ".fsmbin"));
			for (const char* const state : machine.states)
			{
				// Looks for the index and name together, for example "  0 Grounded" if that state
				// has index 0. Searching for the start of the line allows a suffix such as "
				// (initial)".
				const std::string line = "  " + std::to_string(definition->FindStateIndex(state)) + " " + state;
				EXPECT_NE(text.output.find(line), std::string::npos) << state;
			}
			const sCommandResult dot = RunFsmdump("--dot " + path);
			EXPECT_EQ(dot.exitCode, 0);
			// The graph's title is expected to be the file name without its extension.
			EXPECT_EQ(dot.output, FsmDump::DescribeAsDot(*definition, machine.file));
			definition->DecrementReferenceCount();
		}
	}

	// The line goes to the terminal only: run in the game's folder, fsmdump used to replace its log.
	TEST_F(StateMachineBuilderTest, fsmdumpGivesTheLoadersLineForAFileItRefusesAndLeavesTheLogAlone)
	{
		// 15 bytes are fewer than a header takes, so the loader refuses the file before looking at
		// any field.
		m_directory.WriteFile("short.fsmbin", std::string(15, '\0'));
		// Known content under the log's name, in the folder where the tool runs, shows whether the
		// tool opened the log for writing.
		m_directory.WriteFile("brenvik.log", "the game's log\n");
		const sCommandResult result = RunFsmdump("short.fsmbin");
		EXPECT_EQ(result.exitCode, 1);
		EXPECT_EQ(result.output, "fsmdump: The state machine file short.fsmbin is too small to contain a header\n");
		// Without arguments the tool ends with 2, which keeps wrong usage apart from the 1 of a
		// refused file.
		EXPECT_EQ(RunFsmdump("").exitCode, 2);
		EXPECT_EQ(m_directory.ReadFile("brenvik.log"), "the game's log\n");
	}
}
