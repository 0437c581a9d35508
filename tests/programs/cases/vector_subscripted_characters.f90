! CHARACTER arrays through vector subscripts, their element length known
! at run time only (w(iv)(k:n)), and array internal files of such lengths.
program vector_subscripted_characters
  implicit none
  character(len=8) :: w(5), t(3), x(6)
  character(len=2) :: u(6)
  integer :: iv(3), n, k, i, a, b
  w = (/ 'alpha   ', 'beta    ', 'gamma   ', 'delta   ', 'epsilon ' /)
  iv = (/ 5, 1, 3 /)
  n = 3
  k = 2
  print '(6i3)', len_trim(w(iv)(1:n)), len_trim(adjustr(w(iv)(k:n)))
  print *, (w(iv)(1:n) // '|')
  print *, '<' // w(iv)(k:n) // '>'
  call show(w(iv)(1:n))
  call show(w(iv)(k:n + 2))
  t = w(iv)(k:n + 1)
  print *, t
  t = 'x'
  t(3:1:-1) = w(iv)(k:n)
  print *, t
  do i = 1, 2
    print *, w(iv)(i:n)
  end do
  print *, up(w(iv)(k:n))
  ! Array constructors of such items (substrings of constant bounds).
  x = (/ (w(iv), i = 1, 2) /)
  print *, x
  u = (/ (w(iv)(1:2), i = 1, 2) /)
  print *, u
  u = (/ w(iv)(1:2), w(iv)(3:4) /)
  print *, u
  ! ... and of bounds known at run time only.
  u(1:3) = (/ w(iv)(k:k + 1) /)
  print *, u(1:3)
  u = (/ (w(iv)(k + i:k + i + 1), i = 0, 1) /)
  print *, u
  u = (/ w(iv)(k:k + 1), w(iv(3:1:-1))(n:n + 1) /)
  print *, u
  t = (/ w(iv)(k:n + 2) /)
  print *, t
  print *, up((/ (w(iv)(i:i + 1), i = 1, 2) /))
  ! Array internal files: a substring of run-time length, and input
  ! through a vector subscript (read from a copy of the elements).
  w = (/ '17      ', '28      ', '39      ', '46      ', '55      ' /)
  n = 1
  read (w(2:4:2)(1:n), '(i1)') a, b
  print '(2i3)', a, b
  read (w(iv(2:3))(k:n + 1), '(i1)') a, b
  print '(2i3)', a, b
  write (w(1:2)(2:n + 1), '(i1)') 5, 6
  print *, w(1:2)
contains
  subroutine show(c)
    character(len=*), intent(in) :: c(:)
    print '(2i3, 1x, 5a)', size(c), len(c), '[', c, ']'
  end subroutine
  elemental function up(c) result(r)
    character(len=*), intent(in) :: c
    character(len=len(c)) :: r
    integer :: j
    do j = 1, len(c)
      r(j:j) = achar(iachar(c(j:j)) - 32)
    end do
  end function
end program
