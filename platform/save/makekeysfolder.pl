# Root's command: makes a user the one folder that his journals' key needs where a program run through
# sudo left folders of root's on its way in his home, and gives him nothing of root's: it changes the
# owner or the mode of nothing that is there. The refusal that asks for it gives this program on one
# line, without these comments.
#
# Arguments: the user's number and name; his home, by its real path, and DEV:INO of the folder it was
# when the message was made; then each name of the way from the home down through folders of root's
# that he can pass, each followed by DEV:INO of the folder that he saw at it; last, the name of the
# folder to make in the last of them, followed by DEV:INO of the folder of root's that stands there (one
# that he cannot pass, or the key's own folder), which is moved aside to the first free name of
# NAME.uid0, NAME.uid0-1, ..., or by "-" where nothing stands there.
#
# The user may rename anything in his home and in his own folders at any time, before the paste and
# while it runs. So each folder is opened once, by one name relative to the folder that holds it,
# through no link (O_NOFOLLOW) and only as a folder (O_DIRECTORY: a hard link of a file is never
# taken), and it is looked at, and acted in, through that handle; the whole way is checked before
# anything changes, and where a step fails nothing changes and the command says which step and why.
#
# The message reaches root through the user, who could change what it says. So the command checks
# what it can itself: the home must be the one that his account has, in a place where he cannot put
# another folder instead, and every folder of the way must be root's, written by no one else, on the
# home's disk and mount, passable by him, held by the home or by another such folder. Then no one but
# root can put a name into the last of them, or take one out: what the command checks there stays so.
# It moves aside only a folder of root's that he cannot pass or that is named as a key's folder is, and
# the folder it makes is his alone: 0700, his primary group, no access list, no set-group bit. It makes
# no folder for root. Only the names, which root reads in the command, say that the way is the key's.
#
# The message gives this text on one line, as one word in single quotes: the build joins its lines with
# a space and drops every line that begins with "#". So it holds no single quote, no "#" but at the
# start of a comment line, and nothing that a line break holds together (a string over two lines, a
# here-document).
use strict;
use warnings;
use Config;
use Errno;
use Fcntl qw(O_RDONLY O_DIRECTORY O_NOFOLLOW);

my ($uid, $user, $home, $homeSeen, @way) = @ARGV;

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

# Every argument is looked at before anything else: a number, not root's, a name, a full path, and
# DEV:INO after the home; then pairs of one name (a command writes one that begins with a dash as
# ./-name, and so the user's name) and DEV:INO, at least two, the last of which may have "-" instead.
defined $homeSeen && $uid =~ /^\d+\z/ && $homeSeen =~ /^\d+:\d+\z/ && @way >= 4 && @way % 2 == 0
    or refuse("the command", "wants a user number and name, a home, its DEV:INO, and at least two pairs of a name and DEV:INO, the last DEV:INO or -");
$uid != 0 or refuse($uid, "is root, whose folders are not made for him");
$user =~ s{^\./}{};
$home =~ m{^/} or refuse($home, "is not a full path");
my @names;
for (my $at = 0; $at < @way; $at += 2) {
    (my $name = $way[$at]) =~ s{^\./}{};
    $name =~ m{^[^/]+\z} && $name ne "." && $name ne ".." or refuse($way[$at], "is not one name");
    $way[$at + 1] =~ /^\d+:\d+\z/ || ($at + 2 == @way && $way[$at + 1] eq "-")
        or refuse($way[$at], "has no DEV:INO after it");
    push @names, [$name, $way[$at + 1]];
}
my ($made, $there) = @{pop @names};

# The user's account: his name, primary group and home from the password database, and his groups.
my ($account, $group, $accountHome) = (getpwuid $uid)[0, 3, 7];
defined $accountHome or refuse($home, "user $uid has no home in the password database");
$account eq $user or refuse($user, "is not the name of user $uid, $account");
my %groups = ($group => 1);
while (my @entry = getgrent) {
    $groups{$entry[2]} = 1 if grep { $_ eq $account } split " ", $entry[3];
}
endgrent;

# Whether the user can pass the folder of handle, as the system judges it for him with the groups of
# his account (its access list too): a child that becomes him, with exactly those groups, tries to
# enter it.
sub passable {
    my ($handle) = @_;
    my $child = fork;
    defined $child or refuse("the command", "cannot start a process: $!");
    if (!$child) {
        $) = join " ", $group, keys %groups;
        my %now = map { $_ => 1 } split " ", $);
        $> = $uid;
        exit($> == $uid && join(" ", sort keys %now) eq join(" ", sort keys %groups) && chdir($handle) ? 0 : 1);
    }
    waitpid($child, 0);
    return $? == 0;
}

# The home is the one that the user's account has in the password database, reached from the root
# folder one name at a time. Every folder above it is root's, and none lets another user rename what it
# holds on the way (a folder that others may write lets them, unless it is sticky and what it holds is
# root's), or the user could put another folder of his in the home's place.
my @account = stat $accountHome or refuse($accountHome, "$!");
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

# The folders of root's from the home down to the one that the folder is made in: each the folder that
# the user saw there, root's, written by no one else, on the home's disk and mount, and passable by him.
for (@names) {
    my ($name, $seen) = @$_;
    my $next = openIn($folder, $name) or refuse($name, "$!");
    my @st = stat $next or refuse($name, "$!");
    "$st[0]:$st[1]" eq $seen or refuse($name, "is not the folder that the message saw");
    $st[0] == $home[0] && mountOf($next, $name) == $mount or refuse($name, "lies on another disk or mount than the home");
    $st[4] == 0 or refuse($name, "belongs to user $st[4], not to root");
    !($st[2] & 022) or refuse($name, "belongs to root, and others than root may write it");
    passable($next) or refuse($name, "cannot be passed by user $uid, so nothing in it is of use to him");
    $folder = $next;
}

# What stands at the name to make: nothing, where the message saw nothing; else the folder of root's
# that it saw, which he cannot pass or which is named as a key's folder is, and a free name to move it
# to. No one else can put a name into the folder, so both stay as they are found.
chdir $folder or refuse($made, "$!");
my $aside;
if ($there eq "-") {
    lstat $made and refuse($made, "is there now, where the message saw nothing");
    $!{ENOENT} or refuse($made, "$!");
} else {
    my $old = openIn($folder, $made) or refuse($made, "$!");
    my @st = stat $old or refuse($made, "$!");
    "$st[0]:$st[1]" eq $there or refuse($made, "is not the folder that the message saw");
    $st[4] == 0 or refuse($made, "belongs to user $st[4], not to root");
    !passable($old) || $made eq "scorvane" or refuse($made, "can be passed by user $uid, and is not named as a key folder is");
    for (my $number = 0; !defined $aside; ++$number) {
        my $name = "$made.uid0" . ($number ? "-$number" : "");
        lstat $name or $!{ENOENT} ? ($aside = $name) : refuse($name, "$!");
    }
}

# The call that removes an access list that the folder made takes from a default one of the folder that
# holds it: its number from the system headers, else the number that Linux gives it here.
my $removeAttribute = eval { require "syscall.ph"; SYS_fremovexattr() } // { x86_64 => 199, aarch64 => 16 }->{$Config{archname} =~ s/-.*//r};
defined $removeAttribute or refuse("the command", "knows no call that removes an access list on $Config{archname}");

# Every step held. Root's folder goes aside, and the folder made is root's until it is the user's alone;
# where a step fails, the command says so and ends: the next save in place says what stands in the way.
chdir $folder or refuse($made, "$!");
!defined $aside or rename $made, $aside or refuse($made, "$!");
mkdir $made, 0700 or refuse($made, "$!");
my $new = openIn($folder, $made) or refuse($made, "$!");
for my $list ("system.posix_acl_access", "system.posix_acl_default") {
    my $attribute = $list;
    syscall($removeAttribute, fileno($new), $attribute) == 0 || $!{ENODATA} || $!{EOPNOTSUPP} or refuse($made, "$!");
}
chmod 0700, $new or refuse($made, "$!");
chown $uid, $group, $new or refuse($made, "$!");
print "$made: made for user $uid" . (defined $aside ? ", the folder that root had there moved to $aside" : "") . "\n";
