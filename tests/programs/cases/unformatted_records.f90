! Unformatted sequential records: mixed items, arrays, a CHARACTER array
! section and a derived-type scalar round-trip; a READ of more items than
! its record holds gets a nonzero IOSTAT= and the next READ starts at the
! following record; a record longer than the unit's buffers reads back
! equal.
program unformatted_records
  implicit none
  type point
    integer :: n
    real :: x, y
    character(len=4) :: tag
  end type point
  integer :: i, j, k, ios, m(3), bad
  double precision :: d
  character(len=3) :: c, names(4), back(2)
  type(point) :: p, q
  integer :: big(25000), again(25000)

  open (10, file='unformatted_records.dat', form='unformatted')
  write (10) 7, 2.5d0, 'abc'
  write (10) 1, 2
  names(1) = 'one'
  names(2) = 'two'
  names(3) = 'six'
  names(4) = 'ten'
  p%n = 5
  p%x = 1.5
  p%y = -2.25
  p%tag = 'pqrs'
  write (10) (/10, 20, 30/), names(2:4:2), p
  write (10)
  rewind 10
  read (10) i, d, c
  print '(I0,1X,F4.1,1X,A)', i, d, c
  read (10, iostat=ios) i, j, k
  print '(A,L1)', 'longer list fails: ', ios /= 0
  read (10) m, back, q
  print '(3I3,1X,A,1X,A)', m, back
  print '(I0,2F6.2,1X,A)', q%n, q%x, q%y, q%tag
  read (10) 
  read (10, iostat=ios) i
  print '(A,L1)', 'end of file: ', ios < 0
  close (10, status='delete')

  do i = 1, 25000
    big(i) = i * 7 - 3
  end do
  open (11, file='unformatted_big.dat', form='unformatted')
  write (11) big
  write (11) -1
  rewind 11
  read (11) again
  read (11) i
  bad = 0
  do j = 1, 25000
    if (again(j) /= big(j)) bad = bad + 1
  end do
  print '(A,L1,1X,I0)', 'big record equal: ', bad == 0, i
  close (11, status='delete')
end program unformatted_records
