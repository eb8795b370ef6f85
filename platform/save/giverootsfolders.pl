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
# The message reaches root through the user, who could change what it says. So the command takes none
# of its arguments on trust: the home must be the one that his account has, in a place where he cannot
# put another folder instead, and a folder is given only where it is root's, no one else may write it
# (such a folder no one but root can have moved into the home), it lies on the home's disk and mount,
# and the folder that holds it is his or one of root's given with it.
#
# This text is given to root in single quotes, in a message: it holds no single quote and no comment
# after code on a line.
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

# The folder at name in the folder of handle in, opened by that one name; undef, with $! set, where
# it cannot be.
sub openIn {
    my ($in, $name) = @_;
    chdir $in or return;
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

defined $homeSeen && $uid =~ /^\d+\z/ or refuse("the command", "wants a user number, a home and its DEV:INO");
$home =~ m{^/} or refuse($home, "is not a full path");

# The home is the one that the user's account has in the password database, reached from the root
# folder one name at a time. Every folder above it is root's, and none lets the user rename what it
# holds on the way (a folder that others may write lets them, unless it is sticky and what it holds is
# root's), or he could put another folder of his in the home's place.
my $account = (getpwuid $uid)[7];
my @account = defined $account ? stat $account : ();
@account or refuse($home, "user $uid has no home in the password database");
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

# The folders of root's to give, each with its name, and whether the folder reached is one of them:
# only root can have put anything in such a folder.
my @give;
my $rootsOwn = 0;
while (@way) {
    my ($name, $seen) = splice @way, 0, 2;
    defined $seen && ($seen eq "-" || $seen =~ /^\d+:\d+\z/) or refuse($name, "has no DEV:INO or - after it");
    # A command writes a name that begins with a dash as ./-name.
    (my $single = $name) =~ s{^\./}{};
    $single =~ m{^[^/]+\z} && $single ne "." && $single ne ".." or refuse($name, "is not one name");
    # Where the user could not see the folder, it is root's to give only below folders of root's that no
    # one else may write: below any other folder, the way ends.
    last if $seen eq "-" && !$rootsOwn;
    my $next = openIn($folder, $single);
    if (!$next) {
        # A folder he could not see that is not there, or a file or a link that only root can have put
        # there, ends the way: the next save makes what is missing, or says what stands in its way.
        last if $seen eq "-" && ($!{ENOENT} || $!{ENOTDIR} || $!{ELOOP});
        refuse($name, "$!");
    }
    my @st = stat $next or refuse($name, "$!");
    $seen eq "-" || "$st[0]:$st[1]" eq $seen or refuse($name, "is not the folder that the message saw");
    $st[0] == $home[0] && mountOf($next, $name) == $mount or refuse($name, "lies on another disk or mount than the home");
    if ($st[4] == 0) {
        # A folder of root's that others may write may have been moved here from outside the home.
        if ($st[2] & 022) {
            last if $seen eq "-";
            refuse($name, "belongs to root, and others than root may write it");
        }
        push @give, [$next, $name];
    } elsif ($seen eq "-") {
        last;
    } elsif ($st[4] != $uid) {
        refuse($name, "belongs to user $st[4], neither to user $uid nor to root");
    }
    $rootsOwn = $st[4] == 0;
    $folder = $next;
}

# Every step held: each folder of root's on the way is given through its own handle.
my $failed = 0;
for (@give) {
    my ($handle, $name) = @$_;
    if (!chown($uid, -1, $handle)) {
        (my $shown = $name) =~ s/[^ -~]/?/g;
        print STDERR "$shown: $!\n";
        $failed = 1;
    }
}
exit $failed;
