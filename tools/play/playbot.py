"""The play bot: plays a fresh game through the automation channel with only what a player has.

It taps grid cells of the shown child map and buttons it finds in `ui_nodes`, answers talks and
choices through the event widgets, switches tabs, lets time pass by stepping frames, and moves the
device clock forward (with the focus away meanwhile) for "coming back later". It never moves
between maps by command, runs no event by id, opens no dialog by command and edits no save.

What it does next follows from the state it reads: on each child map it gathers what its workmen
and props allow, fights the monsters its numbers can beat, collects and starts producers, buys at
stalls, talks to whoever has something new to say, and follows passages towards child maps it has
not seen or not seen since the story moved on. In the main city it upgrades the buildings it can
afford; it collects the warehouse, buys what it lacks in the shop once the shop is open, and reads
the goal line for names to go to. When nothing moves the story on for long, it raises `Stuck` with
where it stands and what it tried.
"""
import math

MAIN = "UIRoot/MainSceneUI/DialogNode/GameDialog"
FRONT = "UIRoot/MainSceneUI/FrontNode"
DT = 1.0 / 60
TAP_GAP_S = 0.5      # a player's pace between taps
WAIT_DT = 0.5        # frames of waiting are longer
READ_CPS = 6.0       # characters a player reads per second
DECLINE = ("再想想", "不", "算了", "以后", "取消", "离开", "拒绝", "稍后")
TRAVEL = ("出发", "前往", "出城", "乘车", "坐船", "坐车", "动身", "启程", "去主城", "回主城", "回村")


class Stuck(AssertionError):
    pass


def mentions(goal, name):
    """How much of a name the goal line holds: its pairs of characters found there ("往西 驿站" in
    "去西边的驿站，坐马车" gives 1)."""
    name = (name or "").replace(" ", "")
    return sum(1 for i in range(len(name) - 1) if name[i:i + 2] in (goal or ""))


def centre(rect):
    return rect[0] + rect[2] / 2.0, rect[1] + rect[3] / 2.0


class PlayBot:
    def __init__(self, game, clock_ms, log=None):
        self.game = game
        self.clock_ms = clock_ms
        self.say = log or (lambda text: None)
        self.frames = 0
        self.taps = 0
        self.wait_s = 0.0
        self.read_chars = 0
        self.bosses = {}          # map id -> its strongest monster beaten, with the numbers that beat it
        self.recent = []          # the last actions, for the stuck message
        self.hints = []           # refusals and tips read lately
        self.tried = {}           # (map, child, element) -> epoch of the last try
        self.needs = {}           # (map, child, element) -> {property or prop: amount} it asked for
        self.lost = {}            # (map, child, element) -> (hp, attack, defence) when a fight was given up
        self.fighting = {}        # (map, child, element) -> the numbers and the monster's, while it stands
        self.visited = {}         # (map, child) -> epoch of the last visit
        self.passages = {}        # (map, child) -> {target child id}
        self.choices = {}         # choice text -> times answered
        self.offered = {}         # (place, props on offer, story) -> props offered there
        self.names = {}           # map id -> names seen there
        self.map_names = {}       # map id -> the map's name on its plate
        self.rides = {}           # (map, child, element) -> the map a tap on it took the player to
        self.wanted = set()       # props that an upgrade or a resource spot asked for
        self.wanted_count = {}    # prop -> how many were asked for
        self.bought = {}          # (map, child, stall) -> story epoch of the last purchase
        self.short = {}           # building -> what its next level lacked when last looked at
        self.city_epoch = None
        self.away = 0             # times in a row the player left and came back
        self.idle = 0             # rounds in a row with nothing to do
        self.map_now = ""         # the map the bot is on
        self.last_shown = {}
        self.asides = []          # (goal shown, text) of each narration read
        self.last_tips = []
        self.state = None
        self.refresh()
        self.start = self.strength()  # the starting numbers

    # --- time and taps -------------------------------------------------------------------------

    def step(self, seconds, waiting=False):
        dt = WAIT_DT if waiting else DT
        frames = max(1, int(math.ceil(seconds / dt)))
        self.game.step(frames, dt=dt)
        self.frames += frames
        self.clock_ms += int(frames * dt * 1000)
        if waiting:
            self.wait_s += frames * dt

    def come_back_later(self, seconds):
        """The player leaves the game and comes back: the focus goes, the clock moves on, it returns."""
        self.game.send("focus", focused=False)
        self.clock_ms += int(seconds * 1000)
        self.game.send("set_clock", utc_ms=self.clock_ms)
        self.game.send("focus", focused=True)
        self.wait_s += seconds
        self.step(2.0)
        self.note("came back %d min later" % (seconds // 60))

    def tapped(self, what):
        self.taps += 1
        self.note(what)
        self.step(TAP_GAP_S)

    def note(self, what):
        self.recent = (self.recent + [what])[-12:]
        self.say("%s/%s: %s" % (self.where() + (what,)) if self.state else what)

    def refresh(self):
        self.state = self.game.state()
        self.read(self.state)
        self.learn_names(self.state)
        return self.state

    # --- reading -------------------------------------------------------------------------------

    def read_text(self, key, text):
        if text and self.last_shown.get(key) != text:
            self.read_chars += len(text)
        self.last_shown[key] = text

    def read(self, s):
        widgets = (s.get("events") or {}).get("widgets") or {}
        talk, aside, select, bubble = (widgets.get(k) or {} for k in ("talk", "aside", "select", "bubble"))
        self.read_text("talk", talk.get("name", "") + talk.get("text", "") if talk.get("shown") else "")
        self.read_text("aside", aside.get("text") if aside.get("shown") else "")
        if aside.get("shown") and (not self.asides or self.asides[-1][1] != aside.get("text")):
            self.asides.append((self.goal(s), aside.get("text")))
        self.read_text("select", "".join([select.get("title", ""), select.get("text", "")] + select.get("options", []))
                       if select.get("shown") else "")
        self.read_text("bubble", bubble.get("text") if bubble.get("shown") else "")
        self.read_text("goal", self.goal(s))
        for dialog in s.get("dialogs") or []:
            if dialog["key"].endswith("GameDialog.prefab"):
                continue
            self.read_text("dialog " + dialog["key"], "".join(dialog.get("texts") or []))
        tips = [t["text"] for t in ((s.get("play") or {}).get("tips") or [])]
        overlap = 0
        for n in range(min(len(tips), len(self.last_tips)), 0, -1):
            if self.last_tips[-n:] == tips[:n]:
                overlap = n
                break
        for tip in tips[overlap:]:
            self.read_chars += len(tip)
            self.hints = (self.hints + [tip])[-6:]
        self.last_tips = tips

    def learn_names(self, s):
        """The names seen on each map (its own, its child maps' elements), to tell where a goal points."""
        play = s.get("play") or {}
        if not play.get("map"):
            return
        names = self.names.setdefault(play["map"], set())
        self.map_names[play["map"]] = play.get("map_name") or ""
        for e in ((play.get("shown") or {}).get("elements") or []):
            names.add(e.get("name") or "")

    def goal_map(self):
        """The map the goal line points at: its name above all, else the names seen on it."""
        goal = self.goal(self.state)
        best, score = None, 0
        for map_id, names in self.names.items():
            points = 10 * mentions(goal, self.map_names.get(map_id, "")) + sum(mentions(goal, n) for n in names)
            if points > score:
                best, score = map_id, points
        return best

    @staticmethod
    def goal(s):
        return ((s.get("screens") or {}).get("main") or {}).get("goal") or ""

    # --- the player's numbers ------------------------------------------------------------------

    def props(self):
        return self.state["player"]["props"]

    def prop(self, name):
        return self.state["player"]["properties"].get(name, 0)

    def where(self):
        play = self.state.get("play") or {}
        return play.get("map", ""), play.get("child_map", "")

    def epoch(self):
        """What the story has reached: a change here makes every element worth another try."""
        s = self.state
        player = s["player"]
        # The kinds of props held, not their counts: a producer of props must not make every talk new.
        return (self.goal(s), tuple(sorted(p for p, n in player["props"].items() if n > 0)),
                tuple(sorted(player["buildings"].items())),
                tuple((s.get("global_variables") or {}).get("switches") or []),
                tuple(sorted(((s.get("global_variables") or {}).get("parameters") or {}).items())),
                tuple(((s.get("map") or {}).get("variables") or {}).get("switches") or []),
                tuple(sorted((((s.get("map") or {}).get("variables") or {}).get("parameters") or {}).items())),
                self.prop("HP"), self.prop("ATTACK"), self.prop("DEFENSE"))

    def story(self):
        """The epoch without the props and the map's own variables: what moves on only with the story."""
        e = self.epoch()
        return (e[0],) + e[2:5] + e[7:]

    def strength(self):
        return self.prop("HP"), self.prop("ATTACK"), self.prop("DEFENSE")

    # --- overlays: talks, choices, dialogs, moves ------------------------------------------------

    def settle(self, limit=400):
        """Answers whatever stands over the map until the map takes taps again."""
        for _ in range(limit):
            s = self.refresh()
            widgets = s["events"]["widgets"] or {}
            ads = s.get("ads") or {}
            if ads.get("overlay"):
                self.finish_ad(ads["overlay"])
                continue
            if widgets["aside"]["shown"]:
                if not widgets["aside"]["complete"]:
                    self.step(1.0)
                    continue
                self.game.send("event_tap")
                self.tapped("read the narration")
                continue
            if widgets["talk"]["shown"]:
                self.game.send("event_tap")
                self.tapped("read %s's line" % (widgets["talk"]["name"] or "a talk"))
                continue
            if widgets["select"]["shown"]:
                self.choose(widgets["select"])
                continue
            if widgets["commit_prop"]["shown"]:
                self.offer(widgets["commit_prop"])
                continue
            if self.answer_dialog(s) or self.answer_front():
                continue
            play = s.get("play") or {}
            if play.get("moving") or play.get("pending_moves") or (play.get("curtain") or {}).get("moving") \
                    or play.get("tap_mask"):
                self.step(0.25)
                continue
            if s["events"]["queue_length"]:
                self.step(0.25)
                continue
            return s
        raise Stuck(self.where_text("the screen never cleared: %s" % self.overlay_text()))

    def may_ride(self, destination):
        """Whether to take a ride to that map now: towards the goal, or when nothing is left to do here."""
        if destination is None:
            return True
        return destination == self.goal_map() or self.idle >= 1

    def choose(self, select):
        options = select["options"]
        key = select.get("title", "") + select.get("text", "")
        count = self.choices.get(key, 0)
        self.choices[key] = count + 1
        # Yes first; a choice met again takes the next answer, so no answer is tried for ever.
        order = sorted(range(len(options)), key=lambda i: any(w in options[i] for w in DECLINE))
        text = key + "".join(options)
        index = order[count % len(order)] if order else 0
        if any(w in text for w in TRAVEL) and len(order) > 1:
            # A ride: taken at once towards the goal; elsewhere only when nothing is left to do here,
            # and then every other time, so that every ride is tried in the end.
            goal_map = self.goal_map()
            toward = mentions(self.goal(self.state), key) > 0 or \
                (goal_map and goal_map != self.where()[0] and mentions(key, self.map_names.get(goal_map, "")) > 0)
            if toward:
                index = order[0]
            elif self.idle < 1 or count % 2 == 0:
                index = order[-1]
            else:
                index = order[0]
        self.game.send("event_pick", index=index)
        self.tapped("answered %s: %s" % (select.get("text") or select.get("title"), options[index] if options else "?"))

    def offer(self, commit):
        """Offers each prop it holds in turn, one a time the panel shows; leaves when all were tried."""
        key = (self.where(), tuple(p["id"] for p in commit["props"]), self.story())
        tried = self.offered.setdefault(key, set())
        held = [p for p in commit["props"] if p["count"] > 0 and p["id"] not in tried]
        if held:
            tried.add(held[0]["id"])
            self.game.send("event_offer", prop=held[0]["id"])
            self.tapped("offered %s" % held[0]["id"])
        else:
            self.game.send("event_leave")
            self.tapped("left the offering")

    def finish_ad(self, overlay):
        if overlay.get("countdown", 0) > 0 or not overlay.get("can_close"):
            self.step(1.0, waiting=True)
            return
        self.press_any("AdOverlay", "close")

    def nodes(self, under=None):
        args = {"under": under} if under else {}
        return self.game.send("ui_nodes", **args)["nodes"]

    def press_any(self, path_part, parameter):
        """Taps the shown button with that parameter whose path holds path_part."""
        for node in reversed(self.nodes()):
            if node.get("button") == parameter and path_part in node["path"]:
                x, y = centre(node["rect"])
                answer = self.game.send("ui_tap", x=x, y=y)
                self.tapped("pressed %s" % parameter)
                return answer.get("button") == parameter
        raise Stuck(self.where_text("no %s button under %s on screen" % (parameter, path_part)))

    def answer_dialog(self, s):
        dialogs = [d for d in s.get("dialogs") or [] if not d["key"].endswith("GameDialog.prefab")]
        if not dialogs:
            return False
        top = dialogs[-1]
        key = top["key"]
        screens = s.get("screens") or {}
        if "BuildingUpGradeDialog" in key:
            upgrade = screens.get("upgrade") or {}
            if upgrade.get("state") == "upgradable" and upgrade.get("enough"):
                self.press_any("BuildingUpGradeDialog", "OK")
                self.note("upgraded %s to level %s" % (upgrade.get("building"), (upgrade.get("level") or 0) + 1))
            else:
                for cost in upgrade.get("costs") or []:
                    if cost.get("prop") and cost["own"] < cost["need"]:
                        self.want(cost["prop"], cost["need"])
                self.last_upgrade = upgrade
                self.short[upgrade.get("building")] = ["%s %s of %s" % (c.get("property") or c.get("prop"), c["own"], c["need"])
                                                       for c in upgrade.get("costs") or [] if c["own"] < c["need"]]
                self.press_any("BuildingUpGradeDialog", "Close")
            return True
        if "ShopDialog" in key:
            self.shop()
            return True
        for parameter in ("Close", "close", "ok", "OK"):
            if any(n.get("button") == parameter and key.rsplit("/", 1)[-1].split(".")[0] in n["path"] for n in self.nodes()):
                self.press_any(key.rsplit("/", 1)[-1].split(".")[0], parameter)
                return True
        self.step(0.5)
        return True

    def answer_front(self):
        """A pop-up over everything (a message, a question): read it, then take its yes or its close."""
        front = self.nodes(FRONT)
        buttons = [n for n in front if n.get("button")]
        if not buttons:
            return False
        self.read_text("front", "".join(n.get("text") or "" for n in front))
        order = ("ok", "OK", "close", "Close")
        button = min(buttons, key=lambda n: order.index(n["button"]) if n["button"] in order else len(order))
        x, y = centre(button["rect"])
        self.game.send("ui_tap", x=x, y=y)
        self.tapped("pressed %s on %s" % (button["button"], button["path"].rsplit("/", 3)[-3]))
        return True

    def overlay_text(self):
        s = self.state
        return "dialogs %s, events %s" % ([d["key"] for d in s.get("dialogs") or []], s["events"].get("running"))

    # --- the shop and the warehouse --------------------------------------------------------------

    def shop(self):
        """Buys what upgrades and resource spots asked for while the gold lasts, one lot at a time; then closes."""
        products = ((self.state.get("screens") or {}).get("shop") or {}).get("products") or []
        # The goods stand in the shop's order, one buy button each.
        buttons = [n for n in self.nodes() if n.get("button") == "buy" and "ShopDialog" in n["path"]]
        for product, node in zip(products, buttons):
            if product["prop"] not in self.wanted or product["price"] > self.prop("GOLD"):
                continue
            x, y = centre(node["rect"])
            self.game.send("ui_tap", x=x, y=y)
            self.tapped("bought %s" % product["name"])
            self.refresh()
            if self.props().get(product["prop"], 0) >= self.wanted_count.get(product["prop"], 1):
                self.wanted.discard(product["prop"])
        self.press_any("ShopDialog", "Close")

    def want(self, prop, count):
        self.wanted.add(prop)
        self.wanted_count[prop] = max(count, self.wanted_count.get(prop, 0))

    def tab(self, parameter):
        self.press_any(MAIN + "/TabBar", parameter)
        self.step(0.8)

    def collect_warehouse(self):
        self.tab("WareHouse")
        self.settle()
        warehouse = (self.state.get("screens") or {}).get("warehouse") or {}
        collected = False
        if warehouse.get("income_time", 0) > 60 and any(warehouse.get("rates") or []):
            if any(n.get("button") == "OK" for n in self.nodes(MAIN + "/WareHouseDialog")):
                self.press_any("WareHouseDialog", "OK")
                self.step(1.5)
                collected = True
        self.tab("Battle")
        self.settle()
        return collected

    def visit_shop(self):
        if not ((self.state.get("screens") or {}).get("main") or {}).get("shop_open") or not self.wanted:
            return False
        self.tab("Shop")
        self.settle()
        self.tab("Battle")
        self.settle()
        return True

    # --- the shown child map ---------------------------------------------------------------------

    def elements(self):
        shown = (self.state.get("play") or {}).get("shown") or {}
        return [e for e in shown.get("elements") or []
                if e.get("shown") and e.get("enabled") and e.get("view_active") and not e.get("dead")]

    def tap_element(self, element, what):
        x, y, w, h = element["rect"]
        self.game.send("play_tap", x=x + w // 2, y=y + h // 2)
        self.tapped("%s %s (%s)" % (what, element["name"], element["id"]))

    def key(self, element):
        return self.where() + (element["id"],)

    def next_action(self, talk):
        """Does one useful thing on the shown child map: work (produce, gather, fight, buy) or, with
        talk, a tap on whoever or whatever may have something new; False when there is none."""
        epoch = self.epoch()
        elements = self.elements()
        props = self.props()
        goal = self.goal(self.state)

        def fresh(e):
            return self.tried.get(self.key(e)) != epoch

        def needs_met(e):
            need = self.needs.get(self.key(e))
            if not need:
                return False
            return all(self.prop(k) >= v if k.isupper() else props.get(k, 0) >= v for k, v in need.items())

        # What the goal line names goes first.
        elements.sort(key=lambda e: -mentions(goal, e["name"]))
        for e in elements:
            kind = e["kind"]
            if kind == "PRODUCE" and e.get("production") in ("produced", "idle"):
                if e.get("production") == "idle" and not fresh(e) and e.get("cool_down", 0) > 0:
                    continue
                self.tried[self.key(e)] = epoch
                self.tap_element(e, "collected at" if e["production"] == "produced" else "started")
                return True
        for e in elements:
            if e["kind"] == "COLLECTION" and self.can_gather(e):
                self.tap_element(e, "gathered")
                return True
        for e in elements:
            if e["kind"] == "MONSTER" and self.can_fight(e):
                self.fight(e)
                return True
        story = self.story()
        for e in elements:
            if e["kind"] == "PRODUCT" and not e.get("sold") and e.get("stock") != 0 and \
                    self.bought.get(self.key(e)) != story:
                # A stall sells once each time the story moves on, so its goods never eat all the gold.
                self.bought[self.key(e)] = story
                self.tap_element(e, "bought at")
                self.settle()
                return True
        if not talk:
            return False
        for e in elements:
            if e["kind"] in ("NPC", "EMPTY") and e.get("cool_down", 0) <= 0 and (fresh(e) or needs_met(e)):
                if not self.may_ride(self.rides.get(self.key(e))):
                    continue
                self.tried[self.key(e)] = epoch
                before = self.resources()
                self.last_upgrade = None
                here = self.where()
                self.tap_element(e, "tapped")
                self.settle()
                if self.where()[0] != here[0]:
                    self.rides[here + (e["id"],)] = self.where()[0]  # a tap here takes the player away
                if self.last_upgrade:
                    self.needs[self.key(e)] = {c.get("property") or c.get("prop"): c["need"]
                                               for c in self.last_upgrade.get("costs") or []}
                elif self.resources() != before and e["kind"] == "EMPTY":
                    self.tried.pop(self.key(e), None)  # it pays: tap it again while it does
                return True
        return False

    def resources(self):
        p = self.state["player"]["properties"]
        return tuple(p.get(k, 0) for k in ("GOLD", "FOOD", "WOOD", "STONE", "IRON", "DIAMOND")) + \
            tuple(sorted(self.props().items()))

    def can_gather(self, e):
        if self.prop("CUR_WORKMAN") < e.get("workmen_per_touch", 0):
            return False
        lacking = [(p, n) for p, n in (e.get("prop_per_touch") or {}).items() if self.props().get(p, 0) < n]
        for p, n in lacking:
            self.want(p, n)
        return not lacking

    def blow(self, e):
        last = e.get("last_blow") or {}
        if last.get("damage"):
            return last["damage"]
        return max(1, int(self.prop("CUR_ATTACK") * 0.8))

    def counter(self, e):
        return max(1, e.get("attack", 0) - self.prop("CUR_DEFENSE"))

    def cost_to_win(self, e, hp=None):
        blows = math.ceil((e["hp"] if hp is None else hp) / max(1, self.blow(e)))
        return blows, blows * self.counter(e)

    def can_fight(self, e):
        key = self.key(e)
        if key in self.lost and self.lost[key] == self.strength():
            return False
        if not (e.get("last_blow") or {}).get("damage") and self.prop("CUR_HP") > 2 * self.counter(e):
            return True  # one blow tells how hard it is
        blows, cost = self.cost_to_win(e)
        return cost < self.prop("CUR_HP")

    def fight(self, e):
        key = self.key(e)
        start_hp = e["hp"]
        times_hp = self.fighting.get(key, (0,) * 7)[6]
        self.fighting[key] = self.strength() + (e["name"], e.get("max_hp", 0), e.get("attack", 0), times_hp)
        for _ in range(5000):
            monster = next((m for m in self.elements() if m["id"] == e["id"]), None)
            if monster is None:
                self.fallen(key)
                return
            if self.prop("CUR_HP") <= self.counter(monster):
                break
            if (monster.get("last_blow") or {}).get("damage") and \
                    self.cost_to_win(monster)[1] >= self.prop("CUR_HP") + self.counter(monster):
                break  # the blows so far say it cannot be won now
            self.tap_element(monster, "hit")
            self.settle()
            struck = next((m for m in self.elements() if m["id"] == e["id"]), None)
            blow = (struck or {}).get("last_blow") or {}
            # A monster that loses one hit point a blow whatever the attack counts its blows.
            times_hp = blow.get("damage") == 1 and blow.get("r", 0) == 0
            self.fighting[key] = self.strength() + (e["name"], e.get("max_hp", 0), e.get("attack", 0), times_hp)
        else:
            raise Stuck(self.where_text("a fight with %s never ended" % e["name"]))
        monster = next((m for m in self.elements() if m["id"] == e["id"]), None)
        if monster is None:
            self.fallen(key)
        elif monster["hp"] >= start_hp:
            self.lost[key] = self.strength()
            self.note("gave up on %s (hp %d of %d)" % (e["name"], monster["hp"], monster.get("max_hp", 0)))

    def fallen(self, key):
        hp, attack, defence, name, max_hp, monster_attack, times_hp = self.fighting.pop(key)
        self.note("beat %s" % name)
        # The boss of a map is the strongest monster beaten there.
        boss = self.bosses.get(key[0])
        if boss is None or max_hp > boss["max_hp"]:
            self.bosses[key[0]] = {"map": key[0], "child_map": key[1], "name": name, "max_hp": max_hp,
                                   "troops": hp, "attack": attack, "defence": defence,
                                   "start_cost": self.troops_to_win(max_hp, monster_attack, times_hp, *self.start[1:]),
                                   "start": self.start}

    @staticmethod
    def troops_to_win(monster_hp, monster_attack, times_hp, attack, defence):
        """The fewest troops a player of this attack and defence can lose beating the monster: every
        blow at the best roll and critical (119% of the attack, then 1.5 times), every counter-blow
        landing (attack less defence, at least 1). More troops than the player has means the fight
        is lost whatever the dice say."""
        blow = 1 if times_hp else max(1, int(int(attack * 1.19) * 1.5))
        return math.ceil(monster_hp / blow) * max(1, monster_attack - defence)

    # --- travel ---------------------------------------------------------------------------------

    def learn_passages(self):
        play = self.state.get("play") or {}
        here = self.where()
        positions = {tuple(c["position"]): c["id"] for c in play.get("child_maps") or []}
        mine = next((tuple(c["position"]) for c in play.get("child_maps") or [] if c["id"] == here[1]), None)
        if mine is None:
            return []
        steps = {"LEFT": (-1, 0), "RIGHT": (1, 0), "TOP": (0, -1), "BOTTOM": (0, 1), "NONE": (-1, 0)}
        found = []
        for e in self.elements():
            if e["kind"] != "MOVE":
                continue
            dx, dy = steps.get(e.get("move_mask", "NONE"), (-1, 0))
            target = positions.get((mine[0] + dx, mine[1] + dy))
            if target is None:
                continue
            found.append((e, target))
            self.passages.setdefault(here, set()).add(target)
        return found

    def travel(self, only_new=False):
        """Takes a passage towards a child map not seen (only_new), or not seen since the story moved on."""
        here = self.where()
        explored = set((self.state["player"].get("explored") or {}).get(here[0]) or [])
        epoch = self.epoch()
        passages = self.learn_passages()
        open_ones = [(e, t) for e, t in passages if not e.get("refuses")]
        for e, target in passages:
            if not only_new and e.get("refuses") and self.tried.get(self.key(e)) != epoch:
                self.tried[self.key(e)] = epoch
                self.tap_element(e, "tried the passage")  # the refusal says why
                self.settle()
                return True
        # Breadth-first over the passages seen so far, to the nearest child map worth a visit.
        def worth(child):
            return child not in explored or (not only_new and self.visited.get((here[0], child)) != self.story())
        goal = self.goal(self.state)
        first = sorted(open_ones, key=lambda p: (-mentions(goal, p[0]["name"]), 0 if p[1] not in explored else 1))
        queue = [(t, e) for e, t in first]
        seen = {here[1]}
        while queue:
            child, via = queue.pop(0)
            if child in seen:
                continue
            seen.add(child)
            if worth(child):
                self.tap_element(via, "went through")
                self.settle()
                return True
            for nxt in self.passages.get((here[0], child), ()):
                queue.append((nxt, via))
        return False

    def go_to_main_city(self):
        play = self.state.get("play") or {}
        if not play.get("enter_main_city"):
            return False
        self.press_any(MAIN + "/BattleDialog", "MainCity")
        self.settle()
        return True

    # --- the loop -------------------------------------------------------------------------------

    def where_text(self, why):
        s = self.state or {}
        play = s.get("play") or {}
        return ("stuck: %s\n  map %s (%s), child map %s\n  goal: %s\n  troops %s/%s, attack %s, defence %s, "
                "workmen %s, gold %s, props %s\n  upgrades short of: %s\n  monsters here: %s\n  last read: %s\n  last tried: %s" % (
                    why, play.get("map"), play.get("map_name"), play.get("child_map"), self.goal(s) or "(none shown)",
                    self.prop("CUR_HP"), self.prop("HP"), self.prop("ATTACK"), self.prop("DEFENSE"),
                    self.prop("CUR_WORKMAN"), self.prop("GOLD"), self.props(),
                    {b: lack for b, lack in self.short.items() if lack} or "none seen",
                    ["%s %s/%s (attack %s): about %d blows costing %d troops" % (
                        (e["name"], e["hp"], e.get("max_hp"), e.get("attack")) + self.cost_to_win(e))
                     for e in self.elements() if e["kind"] == "MONSTER"],
                    " | ".join(self.hints), " | ".join(self.recent)))

    def progress(self):
        s = self.state
        explored = sum(len(set(v)) for v in (s["player"].get("explored") or {}).values())  # the list repeats entries
        # The map's own variables are left out: they change with the map shown.
        return self.story() + (self.epoch()[1], explored, len(self.bosses))

    def play(self, done, max_idle=12, max_busy=4000, max_actions=200000):
        """Plays until done(state) holds; raises Stuck when nothing moves the story on."""
        self.idle = 0
        since = 0
        last = None
        for _ in range(max_actions):
            self.settle()
            if done(self.state):
                return
            mark = self.progress()
            if self.where()[0] != self.map_now:
                self.map_now, self.idle = self.where()[0], 0  # a new map is looked at before its rides are taken
            since += 1
            if since > max_busy:
                raise Stuck(self.where_text("busy for %d actions without moving the story on" % max_busy))
            if mark != last:
                self.idle, last, self.away, since = 0, mark, 0, 0
            # Work here, then see what is new nearby, then talk, then walk where the story may have moved.
            if self.next_action(talk=False) or self.travel(only_new=True) or self.next_action(talk=True):
                continue
            self.visited[self.where()] = self.story()  # done here for now
            if self.travel():
                continue
            if self.city_epoch != self.epoch() and self.go_to_main_city():
                self.city_epoch = self.epoch()
                continue
            self.idle += 1
            if self.idle % 3 == 1:
                # Stuck for now: talk to everyone again, take the other answers, walk every child map again.
                self.tried.clear()
                self.visited.clear()
                self.city_epoch = None
                self.note("looked around again")
                continue
            if self.idle > max_idle:
                raise Stuck(self.where_text("nothing moved the story on after %d rounds of waiting" % max_idle))
            self.wait_for_something()
        raise Stuck(self.where_text("no end after %d actions" % max_actions))

    def wait_for_something(self):
        """Nothing to do here and now: heal, let the workmen rest, let producers finish, or come back later."""
        hp, cur = self.prop("HP"), self.prop("CUR_HP")
        workmen, cur_w = self.prop("WORKMAN"), self.prop("CUR_WORKMAN")
        if cur < hp or cur_w < workmen:
            heal = (hp - cur) / (1.0 + 0.01 * hp) if cur < hp else 0
            rest = (workmen - cur_w) / max(0.05 * workmen, 0.1) if cur_w < workmen else 0
            self.note("waited to recover")
            self.step(min(600.0, max(heal, rest) + 2.0), waiting=True)
            return
        self.collect_warehouse()
        self.visit_shop()
        # The nearest producer or cool-down here, if it ends within five minutes; else come back later.
        soon = [e.get("cool_down", 0) for e in self.elements() if 0 < e.get("cool_down", 0) <= 300]
        if soon and self.away == 0:
            self.away = 1
            self.note("waited for a producer or a cool-down")
            self.step(min(soon) + 1.0, waiting=True)
            return
        self.away += 1
        self.come_back_later(600 * min(self.away, 6))
        self.collect_warehouse()

    # --- figures --------------------------------------------------------------------------------

    def figures(self):
        played = self.taps * TAP_GAP_S + self.read_chars / READ_CPS + self.wait_s
        return {"frames": self.frames, "taps": self.taps, "wait_s": round(self.wait_s), "read_chars": self.read_chars,
                "estimate_min": round(played / 60.0, 1),
                "wait_share": round(self.wait_s / played, 3) if played else 0.0,
                "bosses": list(self.bosses.values())}
