#pragma once

/// The kind identifiers of variables. Documents store them, so their texts are fixed.
namespace kestrune::KTVariableIdentifier {

/// What a variable has until it is given a kind.
inline constexpr char None[] = "kKTVariableIdentifierText";

// The seven kinds that a user edits.
inline constexpr char Text[] = "com.vantrel.Kestrune.Variable.Text";
inline constexpr char Path[] = "com.vantrel.Kestrune.Variable.Path";
inline constexpr char VantrelScript[] = "com.vantrel.Kestrune.Variable.VantrelScript";
inline constexpr char ShellScript[] = "com.vantrel.Kestrune.Variable.ShellScript";
inline constexpr char CurrentDate[] = "com.vantrel.Kestrune.Variable.CurrentDate";
inline constexpr char CurrentTime[] = "com.vantrel.Kestrune.Variable.CurrentTime";
inline constexpr char Storage[] = "com.vantrel.Kestrune.Variable.Storage";

// What the library offers for making a new variable of each kind.
inline constexpr char TextTemplate[] = "com.vantrel.Kestrune.Variable.TextTemplate";
inline constexpr char PathTemplate[] = "com.vantrel.Kestrune.Variable.PathTemplate";
inline constexpr char VantrelScriptTemplate[] = "com.vantrel.Kestrune.Variable.VantrelScriptTemplate";
inline constexpr char ShellScriptTemplate[] = "com.vantrel.Kestrune.Variable.ShellScriptTemplate";
inline constexpr char CurrentDateTemplate[] = "com.vantrel.Kestrune.Variable.CurrentDateTemplate";
inline constexpr char CurrentTimeTemplate[] = "com.vantrel.Kestrune.Variable.CurrentTimeTemplate";
inline constexpr char StorageTemplate[] = "com.vantrel.Kestrune.Variable.StorageTemplate";

// Variables that are stored because a stored text embeds them.
inline constexpr char TextChild[] = "com.vantrel.Kestrune.Variable.TextChild";
inline constexpr char PathChild[] = "com.vantrel.Kestrune.Variable.PathChild";
inline constexpr char VantrelScriptChild[] = "com.vantrel.Kestrune.Variable.VantrelScriptChild";
inline constexpr char ShellScriptChild[] = "com.vantrel.Kestrune.Variable.ShellScriptChild";
inline constexpr char CurrentDateChild[] = "com.vantrel.Kestrune.Variable.CurrentDateChild";
inline constexpr char CurrentTimeChild[] = "com.vantrel.Kestrune.Variable.CurrentTimeChild";
inline constexpr char StorageChild[] = "com.vantrel.Kestrune.Variable.StorageChild";

// The built-in variables.
inline constexpr char CurrentMonth[] = "com.vantrel.Kestrune.Variable.CurrentMonth";
inline constexpr char CurrentYear[] = "com.vantrel.Kestrune.Variable.CurrentYear";
inline constexpr char CurrentDay[] = "com.vantrel.Kestrune.Variable.CurrentDay";
inline constexpr char CurrentWeekday[] = "com.vantrel.Kestrune.Variable.CurrentWeekday";

inline constexpr char ApplicationsFolder[] = "com.vantrel.Kestrune.Variable.ApplicationsFolder";
inline constexpr char AudioSupportFolder[] = "com.vantrel.Kestrune.Variable.AudioSupportFolder";
inline constexpr char DocumentationFolder[] = "com.vantrel.Kestrune.Variable.DocumentationFolder";
inline constexpr char DocumentsFolder[] = "com.vantrel.Kestrune.Variable.DocumentsFolder";
inline constexpr char DownloadsFolder[] = "com.vantrel.Kestrune.Variable.DownloadsFolder";
inline constexpr char FavoritesFolder[] = "com.vantrel.Kestrune.Variable.FavoritesFolder";
inline constexpr char HomeFolder[] = "com.vantrel.Kestrune.Variable.HomeFolder";
inline constexpr char UserLibraryFolder[] = "com.vantrel.Kestrune.Variable.UserLibraryFolder";
inline constexpr char MoviesFolder[] = "com.vantrel.Kestrune.Variable.MoviesFolder";
inline constexpr char MusicFolder[] = "com.vantrel.Kestrune.Variable.MusicFolder";
inline constexpr char PicturesFolder[] = "com.vantrel.Kestrune.Variable.PicturesFolder";
inline constexpr char UserPreferencesFolder[] = "com.vantrel.Kestrune.Variable.UserPreferencesFolder";
inline constexpr char PublicFolder[] = "com.vantrel.Kestrune.Variable.PublicFolder";
inline constexpr char ScriptsFolder[] = "com.vantrel.Kestrune.Variable.ScriptsFolder";
inline constexpr char ScriptingAdditionsFolder[] = "com.vantrel.Kestrune.Variable.ScriptingAdditionsFolder";
inline constexpr char SharedFolder[] = "com.vantrel.Kestrune.Variable.SharedFolder";
inline constexpr char SitesFolder[] = "com.vantrel.Kestrune.Variable.SitesFolder";
inline constexpr char UsersFolder[] = "com.vantrel.Kestrune.Variable.UsersFolder";
inline constexpr char UtilitiesFolder[] = "com.vantrel.Kestrune.Variable.UtilitiesFolder";

inline constexpr char ShortUserName[] = "com.vantrel.Kestrune.Variable.ShortUserName";
inline constexpr char UserName[] = "com.vantrel.Kestrune.Variable.UserName";
inline constexpr char FirstName[] = "com.vantrel.Kestrune.Variable.FirstName";
inline constexpr char LastName[] = "com.vantrel.Kestrune.Variable.LastName";
inline constexpr char FullName[] = "com.vantrel.Kestrune.Variable.FullName";
inline constexpr char HomePage[] = "com.vantrel.Kestrune.Variable.HomePage";
inline constexpr char HomePhoneNumber[] = "com.vantrel.Kestrune.Variable.HomePhoneNumber";
inline constexpr char HomeEmailAddress[] = "com.vantrel.Kestrune.Variable.HomeEmailAddress";

inline constexpr char HostName[] = "com.vantrel.Kestrune.Variable.HostName";
inline constexpr char OSVersion[] = "com.vantrel.Kestrune.Variable.OSVersion";
inline constexpr char IPAddress[] = "com.vantrel.Kestrune.Variable.IPAddress";
inline constexpr char ComputerName[] = "com.vantrel.Kestrune.Variable.ComputerName";
inline constexpr char ComputerUptime[] = "com.vantrel.Kestrune.Variable.ComputerUptime";

inline constexpr char RandomIdentifier[] = "com.vantrel.Kestrune.Variable.RandomIdentifier";
inline constexpr char RandomNumber[] = "com.vantrel.Kestrune.Variable.RandomNumber";

} // namespace kestrune::KTVariableIdentifier
