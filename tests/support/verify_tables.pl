#!/usr/bin/perl
# Checks every table of a data folder with an independent xBase reader
# (Perl's XBase and XBase::Index): the file ends after its counted rows, and
# every tag of its compound index holds each row under the row's own value
# (a unique tag each value once), nothing else. Prints one line per fault
# and exits 1 when there is any.
use strict;
use warnings;
use XBase;
use XBase::Index;

my ($folder) = @ARGV;
my $faults = 0;
sub fault { print "@_\n"; $faults++; }

opendir(my $dh, $folder) or die "cannot read $folder";
for my $name (sort grep { /\.dbf$/i } readdir $dh) {
    my $path = "$folder/$name";
    my $table = XBase->new($path) or do { fault("$name: " . XBase->errstr); next; };
    my $count = $table->last_record + 1;
    my $size = -s $path;
    my $end = $table->{'header_len'} + $count * $table->{'record_len'};
    fault("$name: $size bytes, rows end at $end") unless $size == $end || $size == $end + 1;
    (my $base = $path) =~ s/\.dbf$//i;
    my ($cdx) = grep { -f } ("$base.cdx", "$base.CDX");
    next unless $cdx;
    my $first = XBase::Index->new($cdx, type => "C") or do { fault("$name: " . XBase::Index->errstr); next; };
    for my $tag (@{$first->{tags}}) {
        my $index = XBase::Index->new($cdx, tag => $tag, type => "C") or do { fault("$name $tag: " . XBase::Index->errstr); next; };
        my $unique = $index->{index_options} & 1;
        my (%want, %have);
        for my $r (1 .. $count) {
            my $value = $table->get_record_as_hash($r - 1)->{$tag};
            $value = '' unless defined $value;
            $value =~ s/\s+$//;
            $want{$unique ? $value : "$value|$r"} = 1;
        }
        $index->prepare_select;
        while (my ($key, $recno) = $index->fetch) {
            $key =~ s/\s+$//;
            fault("$name $tag: key '$key' of row $recno, the table has $count rows") if $recno < 1 || $recno > $count;
            my $entry = $unique ? $key : "$key|$recno";
            fault("$name $tag: '$entry' twice") if $have{$entry}++;
        }
        for my $entry (sort keys %want) { fault("$name $tag: no entry '$entry'") unless $have{$entry}; }
        for my $entry (sort keys %have) { fault("$name $tag: entry '$entry' of no row") unless $want{$entry}; }
    }
}
exit($faults ? 1 : 0);
