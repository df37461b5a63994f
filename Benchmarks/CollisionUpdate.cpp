// Collision::Update and Collision::Raycast on level-like scenes: rooftops, walls, crumbling
// platforms, movers, checkpoints and a kill zone, all static, with a player-like body on each
// stretch of the level that lands on its roof every step. Layers as the game's: everything
// touches only the player layer, so most pairs stop at the layer bit. A second scene has every
// pair pass the filters, for the cost of the shape tests themselves.
#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cEntity.h>

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
	using namespace brenvik;
	using Collision::eColliderFlags::Static;
	using Collision::eColliderFlags::Trigger;
	using Math::sVec3;
	constexpr const char* LayersFilePath = "data/collision/game.binlayers";

	enum eLayer : uint8_t
	{
		World,
		Wall,
		Checkpoint,
		Killzone,
		Player,
	};

	void Append(std::string& io_bytes, const uint32_t i_value)
	{
		for (int shift = 0; shift < 32; shift += 8)
		{
			io_bytes.push_back(static_cast<char>((i_value >> shift) & 0xFF));
		}
	}

	void WriteFile(const std::string& i_path, const std::string& i_bytes)
	{
		std::ofstream(i_path, std::ios::binary | std::ios::trunc) << i_bytes;
	}

	// Every layer touches the player and the player touches them all; or, with i_isDense, one layer that touches
	// itself.
	void WriteLayersFile(const bool i_isDense)
	{
		const std::vector<const char*> names = i_isDense
			? std::vector<const char*>{"all"}
			: std::vector<const char*>{"world", "wall", "checkpoint", "killzone", "player"};
		std::string bytes;
		Append(bytes, static_cast<uint32_t>(names.size()));
		for (size_t i = 0; i < names.size(); ++i)
		{
			Append(bytes, i_isDense ? 1u : (i == Player ? 0b01111u : 1u << Player));
		}
		std::string block;
		for (const char* const name : names)
		{
			Append(bytes, static_cast<uint32_t>(block.size()));
			block += name;
			block.push_back('\0');
		}
		std::filesystem::create_directories("data/collision");
		WriteFile(LayersFilePath, bytes + block);
	}

	// A world in a directory of its own, with one entity per collider.
	class cScene
	{
	public:
		cScene(const size_t i_colliderCount, const bool i_isDense)
		{
			m_directory =
				std::filesystem::temp_directory_path() / ("brenvik-collision-bench-" + std::to_string(getpid()));
			std::filesystem::create_directories(m_directory);
			m_previousDirectory = std::filesystem::current_path();
			std::filesystem::current_path(m_directory);
			WriteLayersFile(i_isDense);
			if (Collision::Initialize(LayersFilePath).Failed())
			{
				std::fprintf(stderr, "the collision world did not start\n");
				std::abort();
			}
			for (size_t stretch = 0; m_colliders.size() < i_colliderCount; ++stretch)
			{
				AddStretch(40.0f * static_cast<float>(stretch), i_colliderCount, i_isDense);
			}
		}

		~cScene()
		{
			for (cCollider* const collider : m_colliders)
			{
				collider->DecrementReferenceCount();
			}
			Collision::CleanUp();
			std::filesystem::current_path(m_previousDirectory);
			std::filesystem::remove_all(m_directory);
		}

		// What the game does around the update: the bodies fall into their roofs and are pushed out again.
		void Step()
		{
			for (cEntity* const body : m_bodies)
			{
				body->velocity = {6.0f, -0.5f, 0};
				body->position.y -= 0.5f / 60.0f;
			}
			Collision::Update();
		}

		const std::vector<cEntity*>& GetBodies() const { return m_bodies; }

	private:
		// Ten colliders of the level's kinds over 40 units of x.
		void AddStretch(const float i_x, const size_t i_limit, const bool i_isDense)
		{
			const auto add =
				[&](const sVec3& i_position, const sVec3& i_halfExtents, const uint8_t i_layer, const uint8_t i_flags)
			{
				if (m_colliders.size() >= i_limit)
				{
					return false;
				}
				Add(i_position, i_halfExtents, i_isDense ? 0 : i_layer, i_isDense ? 0 : i_flags);
				return true;
			};
			add({i_x + 5, -5, 0}, {5, 5, 2}, World, Static);
			add({i_x + 20, -5, 0}, {4, 5, 2}, World, Static);
			add({i_x + 12.5f, -0.3f, 0}, {1, 0.3f, 1}, World, Static);
			add({i_x + 16, -0.3f, 0}, {1, 0.3f, 1}, World, Static);
			add({i_x + 28, -0.3f, 0}, {1.2f, 0.3f, 1}, World, Static);
			add({i_x + 34, -1, 0}, {3, 9, 2}, Wall, Static);
			add({i_x + 31, 6.4f, 0}, {0.6f, 4.4f, 2}, Wall, Static);
			add({i_x + 3, 1, 0}, {0.5f, 1, 0.5f}, Checkpoint, Trigger | Static);
			add({i_x + 20, -7, 0}, {20, 2, 2}, Killzone, Trigger | Static);
			if (add({i_x + 2, 0.5f, 0}, {0.35f, 0.5f, 0.35f}, Player, 0))
			{
				m_bodies.push_back(&m_entities.back());
			}
		}

		void Add(const sVec3& i_position, const sVec3& i_halfExtents, const uint8_t i_layer, const uint8_t i_flags)
		{
			std::string bytes;
			for (const float value : {0.0f, 0.0f, 0.0f, i_halfExtents.x, i_halfExtents.y, i_halfExtents.z, 0.0f})
			{
				Append(bytes, std::bit_cast<uint32_t>(value));
			}
			bytes += std::string{
				static_cast<char>(Collision::eShape::Box), static_cast<char>(i_layer), static_cast<char>(i_flags), 0};
			WriteFile("collider.bincollider", bytes);
			cEntity& owner = m_entities.emplace_back();
			owner.position = i_position;
			cCollider* collider = nullptr;
			if (cCollider::Load("collider.bincollider", owner, collider).Failed())
			{
				std::abort();
			}
			collider->onContactBegin = [this](const sContact&)
			{
				++m_contactCount;
			};
			collider->onContactStay = [this](const sContact&)
			{
				++m_contactCount;
			};
			m_colliders.push_back(collider);
		}

		std::filesystem::path m_directory;
		std::filesystem::path m_previousDirectory;
		std::deque<cEntity> m_entities;
		std::vector<cCollider*> m_colliders;
		std::vector<cEntity*> m_bodies;
		uint64_t m_contactCount = 0;
	};

	void ReportPairs(benchmark::State& io_state, const size_t i_colliderCount)
	{
		const double pairCount = static_cast<double>(i_colliderCount * (i_colliderCount - 1) / 2);
		io_state.counters["pairs"] = pairCount;
		io_state.counters["per_pair"] =
			benchmark::Counter(pairCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	}

	void RunUpdates(benchmark::State& io_state, const bool i_isDense)
	{
		const size_t count = static_cast<size_t>(io_state.range(0));
		cScene scene(count, i_isDense);
		for (int i = 0; i < 10; ++i)
		{
			scene.Step();
		}
		for (auto _ : io_state)
		{
			scene.Step();
		}
		ReportPairs(io_state, count);
	}

	// Collision::Update on the level-like scene.
	void BM_UpdateLevel(benchmark::State& io_state)
	{
		RunUpdates(io_state, false);
	}
	BENCHMARK(BM_UpdateLevel)->Arg(40)->Arg(100)->Arg(400);

	// The same shapes, every pair through the filters to the shape tests.
	void BM_UpdateEveryPairTested(benchmark::State& io_state)
	{
		RunUpdates(io_state, true);
	}
	BENCHMARK(BM_UpdateEveryPairTested)->Arg(40)->Arg(100)->Arg(400);

	// The game's ground probe: a short downward ray from a body standing on its roof, against 40 colliders.
	void BM_RaycastGroundProbe(benchmark::State& io_state)
	{
		cScene scene(40, false);
		scene.Step();
		const sVec3 origin = scene.GetBodies().front()->position;
		Collision::sRaycastHit hit;
		int64_t hitCount = 0;
		for (auto _ : io_state)
		{
			hitCount += Collision::Raycast(origin, {0, -1, 0}, 0.6f, hit, 0b00011u) ? 1 : 0;
			benchmark::DoNotOptimize(hit);
		}
		io_state.counters["hit"] = static_cast<double>(hitCount) / static_cast<double>(io_state.iterations());
		io_state.SetItemsProcessed(io_state.iterations());
	}
	BENCHMARK(BM_RaycastGroundProbe);

	// A ray along the whole scene that every collider's box has to be tried against.
	void BM_RaycastAcrossTheScene(benchmark::State& io_state)
	{
		cScene scene(40, false);
		Collision::sRaycastHit hit;
		for (auto _ : io_state)
		{
			benchmark::DoNotOptimize(Collision::Raycast({-5, 0.5f, 0}, {1, -0.01f, 0}, 200.0f, hit, 0xFFFFFFFFu));
		}
		io_state.SetItemsProcessed(io_state.iterations());
	}
	BENCHMARK(BM_RaycastAcrossTheScene);
}

BENCHMARK_MAIN();
