! A nonadvancing READ that needs characters past the end of its record
! (PAD='YES') without EOR= or IOSTAT=: error 132 is reported, the item is
! padded, the later items are not read, and the file passes over the
! record, as with EOR=. SIZE= counts the characters of data edits only.
program nonadvancing_eor_reported
  implicit none
  character(len=4) :: a, b
  integer :: n
  open(17, status='scratch')
  write(17, '(a)') 'abc'
  write(17, '(a)') 'xyz'
  write(17, '(a)') 'abcdefgh'
  rewind(17)
  b = '----'
  read(17, '(a2,a4,a1)', advance='no') a, a, b
  print '(3a)', '[', a, ']'
  print '(3a)', '[', b, ']'
  read(17, '(a2)', advance='no') a
  print '(3a)', 'next record: [', a, ']'
  read(17, '(a2)', advance='no', eor=10) a
  print '(a)', 'no end of record'
10 print '(3a)', 'end of record with eor=: [', a, ']'
  read(17, '(a2,2x,a2)', advance='no', size=n) a, b
  print '(a, i2, 1x, 2a)', 'size:', n, a(1:2), b(1:2)
  close(17)
end program nonadvancing_eor_reported
