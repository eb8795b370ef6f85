# Root's command: gives a user the folders of root's on the way from his home down to the folder of
# his journals' key, which a program run through sudo left root's, and nothing else, whatever he does
# meanwhile. The refusal that asks for it gives this program on one line, without these comments.
#
# Arguments: the user's number; his home, by its real path, and DEV:INO of the folder it was when the
# message was made; then each name of the way from the home down to the key's folder, followed by
# DEV:INO of the folder that the user saw at that name, or by "-" where he could not see one.
#
# The user may rename anything in his home and in his own folders at any time, before the paste and
# while it runs. So each folder is opened once, by one name relative to the folder that holds it,
# through no link (O_NOFOLLOW) and only as a folder (O_DIRECTORY: a hard link of a file is never
# taken), and it is looked at and given through that handle; the whole way is checked before anything
# is given, and where a step fails nothing is given and the command says which step and why.
#
# The message reaches root through the user, who could change what it says. So the command checks
# what it can itself: the home must be the one that his account has, in a place where he cannot put
# another folder instead, and a folder is given only where it is root's, no one else may write it, it
# lies on the home's disk and mount, and the folder that holds it is the home or one of root's given
# with it. No one but root can have put such a folder there: moving a folder into another takes the
# right to write it. Only the names, which root reads in the command, say that the way is the key's.
#
# The message gives this text on one line, as one word in single quotes: the build joins its lines with
# a space and drops every line that begins with "#". So it holds no single quote, no "#" but at the
# start of a comment line, and nothing that a line break holds together (a string over two lines, a
# here-document).
use strict;
use warnings;
use Errno;
use Fcntl qw(O_RDONLY O_DIRECTORY O_NOFOLLOW);

my ($uid, $home, $homeSeen, @way) = @ARGV;

# Says why the step at name fails, with its unprintable characters as "?", and ends the command.
sub refuse {
    my ($name, $why) = @_;
    $name =~ s/[^ -~]/?/g;
    print STDERR "$name: $why\n";
    exit 1;
}

# The folder at name in the folder of the handle parent, opened by that one name; undef, with $! set,
# where it cannot be.
sub openIn {
    my ($parent, $name) = @_;
    chdir $parent or return;
    sysopen(my $folder, $name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW) or return;
    return $folder;
}

# The number of the mount that the folder of handle lies on: it tells a folder bound from elsewhere on
# the same disk apart, which the device does not.
sub mountOf {
    my ($handle, $name) = @_;
    open(my $info, "<", "/proc/self/fdinfo/" . fileno($handle)) or refuse($name, "/proc/self/fdinfo: $!");
    local $/;
    my ($mount) = <$info> =~ /^mnt_id:\s*(\d+)/m;
    defined $mount or refuse($name, "/proc/self/fdinfo gives no mount number");
    return $mount;
}

# Every argument is looked at before anything else: a number, a full path, and DEV:INO after the home;
# then pairs of one name (a command writes one that begins with a dash as ./-name) and DEV:INO or "-".
defined $homeSeen && $uid =~ /^\d+\z/ && $homeSeen =~ /^\d+:\d+\z/ && @way % 2 == 0
    or refuse("the command", "wants a user number, a home, its DEV:INO, and pairs of a name and DEV:INO or -");
$home =~ m{^/} or refuse($home, "is not a full path");
my @names;
for (my $at = 0; $at < @way; $at += 2) {
    (my $name = $way[$at]) =~ s{^\./}{};
    $name =~ m{^[^/]+\z} && $name ne "." && $name ne ".." or refuse($way[$at], "is not one name");
    $way[$at + 1] =~ /^(\d+:\d+|-)\z/ or refuse($way[$at], "has no DEV:INO or - after it");
    push @names, [$name, $way[$at + 1]];
}

# The home is the one that the user's account has in the password database, reached from the root
# folder one name at a time. Every folder above it is root's, and none lets another user rename what it
# holds on the way (a folder that others may write lets them, unless it is sticky and what it holds is
# root's), or the user could put another folder of his in the home's place.
my $account = (getpwuid $uid)[7];
defined $account or refuse($home, "user $uid has no home in the password database");
my @account = stat $account or refuse($account, "$!");
sysopen(my $folder, "/", O_RDONLY | O_DIRECTORY) or refuse("/", "$!");
my @home = stat $folder or refuse("/", "$!");
my $path = "";
for my $name (grep { length } split m{/}, $home) {
    $path .= "/$name";
    $name ne "." && $name ne ".." or refuse($home, "is not a real path");
    $home[4] == 0 or refuse($path, "lies in a folder that root does not own");
    my $next = openIn($folder, $name) or refuse($path, "$!");
    my @st = stat $next or refuse($path, "$!");
    !($home[2] & 022) || ($home[2] & 01000 && $st[4] == 0) or refuse($path, "lies in a folder that others than root may write");
    ($folder, @home) = ($next, @st);
}
"$home[0]:$home[1]" eq $homeSeen or refuse($home, "is not the folder that the message saw");
"$account[0]:$account[1]" eq $homeSeen or refuse($home, "is not the home that user $uid has in the password database");
$home[4] == $uid or refuse($home, "does not belong to user $uid");
my $mount = mountOf($folder, $home);

# The folders of root's to give, each with its handle and name: the way from the home down, as far as
# it holds folders of root's that no one else may write, on the home's disk and mount. A folder that the
# user saw must be one; one that he could not see ends the way where it is not there, is not a folder,
# or is not one.
my @give;
for (@names) {
    my ($name, $seen) = @$_;
    my $next = openIn($folder, $name);
    if (!$next) {
        last if $seen eq "-" && ($!{ENOENT} || $!{ENOTDIR} || $!{ELOOP});
        refuse($name, "$!");
    }
    my @st = stat $next or refuse($name, "$!");
    $seen eq "-" || "$st[0]:$st[1]" eq $seen or refuse($name, "is not the folder that the message saw");
    my $why = $st[0] != $home[0] || mountOf($next, $name) != $mount ? "lies on another disk or mount than the home"
        : $st[4] != 0 ? "belongs to user $st[4], not to root"
        : $st[2] & 022 ? "belongs to root, and others than root may write it"
        : "";
    if ($why) {
        last if $seen eq "-";
        refuse($name, $why);
    }
    push @give, [$next, $name];
    $folder = $next;
}

# Every step held: each folder of root's on the way is given through its own handle, from the home down.
# A change of owner that the system refuses even to root (a folder root made immutable) is said and ends
# the command: the folders given before it stay given, and none below it is.
for (@give) {
    my ($handle, $name) = @$_;
    chown($uid, -1, $handle) or refuse($name, "$!");
}
