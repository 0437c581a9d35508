module m
contains
  elemental function tag(c, n) result(r)
    character(*), intent(in) :: c
    integer, intent(in) :: n
    character(3) :: r
    r = c // repeat('-', 2)
    if (n < 0) r = '???'
  end function
  subroutine lens(d, e)
    character(*) :: d
    character(*) :: e(:)
    print '(3i4)', len(d), len(e), len(d(2:))
  end subroutine
end module
program inquiry_folds
  use m
  implicit none
  character(10) :: s
  character(7) :: arr(3)
  character(5), pointer :: p
  character(4), allocatable :: q(:)
  integer(1) :: k1
  integer(2) :: k2
  integer(8) :: k8
  integer :: i, v(3), n
  character(3) :: t(3)
  s = 'abc'
  nullify(p)
  print '(5i4)', len(s), len(arr), len(p), len(q), len('xyz  ')
  print '(4i4)', bit_size(k1), bit_size(k2), bit_size(i), bit_size(k8)
  print '(i4)', len(s(2:4))
  k2 = bit_size(k2) - 1_2
  k8 = bit_size(k8) * 2_8
  print '(2i6)', k2, k8
  n = 66
  print '(a,a,a)', char(n), achar(n+1), '|'
  write (*, '(a)') char(n) // achar(70)
  v = (/ 1, 2, 3 /)
  t = tag(char(65), v)
  print '(3(a,1x))', t
  print '(3(a,1x))', t
  call lens('hello', arr)
  print '(i4)', len(char(n)) + len(achar(n)) + len(trim(s))
  print '(3a)', char(72, kind=1), char(n, 1), char(73, 1)
end program
