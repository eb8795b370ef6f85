#pragma once
// Why this user's key cannot be used, and what to do, in words that, followed as written by the user
// they address (or by root where they say so), clear the refusal and take nothing from anyone: no
// other account's folder or key is handed over, nothing is moved onto a name that is taken, and one
// command covers every folder of his own in the key's way. Every path in a command is one word of the
// shell (ShellWord), so no name runs anything.
#include <sys/stat.h>

#include <string>

// Where the user keeps his own data: top is $XDG_DATA_HOME, else his home; folder is the data folder
// in it; named tells the advice what chose top; home is his home, the one place where root's folders
// may be his to be given. All empty when there is no home to find it in.
struct DataPlace {
    std::string top;
    std::string folder;
    std::string named;
    std::string home;
};

// Why a key is not taken, beside the system's errors.
inline constexpr int kNotRegular = -1;
inline constexpr int kNotPrivate = -2;
inline constexpr int kWrongLength = -3;
inline constexpr int kFolderNotPrivate = -4;  // the folder cannot keep a private file

// What follows the key's name where this user moves it aside because others could read it.
inline constexpr const char* kExposedKey = ".exposed";

// Where a user without a home of his own is to keep his key.
inline constexpr const char* kLastingFolder =
    "one lasting folder of this user's own on a local disk, the same at every start";

// The Perl program of the command with which root gives this user the folders of root's on his key's
// way (arguments: his number, his home, the names from there down to the first folder of root's).
inline constexpr const char* kGiveRootsFolders =
    "sub dir{my $h;sysopen($h,$_[0],O_RDONLY|O_DIRECTORY|O_NOFOLLOW)?$h:undef} "
    "sub mnt{open(my $f,\"<\",\"/proc/self/fdinfo/\".fileno $_[0]) or do{fail(\"/proc/self/fdinfo\");return};"
    "local $/;my($m)=<$f>=~/^mnt_id:\\s*(\\d+)/m;"
    "defined $m or warn \"/proc/self/fdinfo gives no mount number\\n\";$m} "
    "sub fail{my $e=\"$!\";(my $n=$_[0])=~s/[^ -~]/?/g;warn \"$n: $e\\n\";$bad=1} "
    "sub give{my($h,$n)=@_;my @s=stat $h or return fail($n);my $m=mnt($h);defined $m or return $bad=1;"
    "return if $m!=$mnt;chdir $h or return fail($n);opendir my $l,\".\" or return fail($n);"
    "my @in=grep!/^\\.\\.?\\z/,readdir $l;closedir $l;for(@in){my $c=dir($_);"
    "if($c){give($c,$_);chdir $h or return fail($n)}elsif(!$!{ENOTDIR}&&!$!{ELOOP}&&!$!{ENOENT}){fail($_)}}"
    "chown($uid,-1,$h) or fail($n) if !$s[4]} "
    "($uid,$home,@way)=@ARGV;$h=dir($home) or fail($home),exit 1;$mnt=mnt($h);defined $mnt or exit 1;"
    "for(@way){chdir $h and $h=dir($_) or fail($_),exit 1}give($h,$way[-1]);exit $bad";

// A path as the prose of a message names it; a command names it as ShellWord does.
inline std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// What is wrong with the key at path in place's folder (error as reading, making its folders or making
// it answered; making tells whether it came from making the key; st: what the key's name shows) and
// what to do about it. keepsPrivate: whether the folder keeps a private file, where that matters.
std::string KeyProblem(const DataPlace& place, const std::string& path, int error, bool make, bool making,
                       const struct stat& st, bool keepsPrivate);

// The command that moves what stands at path aside, keeping it, to the first free name that suffix
// begins (mv -n moves nothing onto a name that is taken, and says nothing, so the name given is one
// that is free now).
std::string MoveAsideCommand(const std::string& path, const std::string& suffix);
