! Under -x- external procedures defined earlier that do I/O are expanded:
! list-directed, formatted (a FORMAT statement too) and namelist output,
! internal writes and reads (with ERR=), an implied-DO list over an array
! dummy, and a scratch file written, rewound, read to its end and closed.
! Each copy lays out its own argument lists; the lines reported are the
! callee's.
subroutine show(k, x)
  implicit none
  integer, intent(inout) :: k
  real, intent(in) :: x
  print *, 'k=', k, ' x=', x
  write (*, '(a, i4, f8.3)') 'fmt', k, x
  write (*, 100) k, 2 * k
100 format ('lab', 2i5)
  k = k + 1
end subroutine show

subroutine listed(a, n)
  implicit none
  integer, intent(in) :: n
  real, intent(in) :: a(n)
  integer :: i
  print '(5f6.1)', (a(i), i = 1, n)
  print *, a(1:n:2)
end subroutine listed

subroutine to_text(k, s)
  implicit none
  integer, intent(in) :: k
  character(len=*), intent(out) :: s
  write (s, '(i0, a)') k, '!'
end subroutine to_text

integer function parse(s)
  implicit none
  character(len=*), intent(in) :: s
  read (s, *, err=10) parse
  return
10 parse = -99
end function parse

subroutine named(k)
  implicit none
  integer, intent(in) :: k
  integer :: m
  namelist /nl/ k, m
  m = -k
  write (*, nml=nl)
end subroutine named

subroutine squares(n, total)
  implicit none
  integer, intent(in) :: n
  integer, intent(out) :: total
  integer :: i, k, ios
  open (unit=21, status='scratch', form='formatted')
  do i = 1, n
    write (21, '(i5)') i * i
  end do
  rewind (21)
  total = 0
  do
    read (21, '(i5)', iostat=ios) k
    if (ios /= 0) exit
    total = total + k
  end do
  close (21)
end subroutine squares

program inline_external_io
  implicit none
  integer :: i, n, t, parse
  real :: y, v(5)
  character(len=12) :: text
  n = 3
  y = 1.25
  do i = 1, 2
    call show(n, y * i)
  end do
  print *, 'n', n
  v = (/ (real(i) * 1.5, i = 1, 5) /)
  call listed(v, 5)
  call listed(v(2), 3)
  call to_text(42, text)
  print *, '[', text, ']'
  print *, parse('17 '), parse('x1'), parse(text(1:2))
  call named(n)
  call squares(4, t)
  print *, 'squares', t
  call squares(6, t)
  print *, 'squares', t
end program inline_external_io
