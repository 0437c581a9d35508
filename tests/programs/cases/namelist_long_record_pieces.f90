! A NAMELIST record longer than the unit's buffer is read in pieces: values,
! names with subscripts and a quoted constant that span two pieces are
! read whole, and the next record follows it.
program namelist_long_record_pieces
  implicit none
  integer, parameter :: n = 3000
  integer :: v(n), w(n), i, k, at
  character(len=9000) :: c
  character(len=80000) :: line
  namelist /g/ v, w, c, k
  line = ' &g v ='
  at = len_trim(line) + 1
  do i = 1, n
    write (line(at + 1:), '(i0)') i
    at = len_trim(line) + 1
  end do
  do i = 1, n
    write (line(at + 1:), '("w(", i0, ")=", i0, ",")') i, n - i
    at = len_trim(line) + 1
  end do
  line(at + 1:) = " c = '"
  at = at + 6
  do i = 1, 900
    line(at + 1:at + 10) = 'abcdefgh'''''
    at = at + 10
  end do
  line(at + 1:) = "', k = 7 /"
  open (10, status='scratch')
  write (10, '(a)') trim(line)
  write (10, '(a)') ' &g k = 8 /'
  rewind (10)
  v = -1
  w = -1
  k = 0
  read (10, g)
  write (*, '(i6, 2l2, i3)') len_trim(line), all(v == (/ (i, i = 1, n) /)), &
      all(w == (/ (n - i, i = 1, n) /)), k
  write (*, '(i5, 1x, a, 1x, a)') len_trim(c), c(1:12), c(8089:8100)
  read (10, g)
  write (*, '(i3)') k
  close (10)
end program
