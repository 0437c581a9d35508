! Names inside the functions, elements and constructors of specification
! expressions that a procedure may use: dummies, host, module and COMMON
! variables, named constants, and any variable inquired by LEN, SIZE, KIND
! or DIGITS.
module spec_group_data
  integer, parameter :: np = 3
  integer :: mlen = 5
  integer :: mv(2) = (/ 2, 3 /)
  type pair
    integer :: a, b
  end type pair
  type(pair) :: mp = pair(1, 2)
end module spec_group_data
module spec_group_procs
  use spec_group_data
  integer :: n_sizes(3)
contains
  function trimmed(buf, n) result(s)
    character(len=*), intent(in) :: buf
    integer, intent(in) :: n
    character(len=len_trim(adjustl(buf))) :: s
    real :: w(max(n, mlen))
    character(len=8) :: loc
    real :: la(3)
    character(len=len(loc) + size(la) + kind(la) + digits(la(1))) :: t
    integer :: m
    common /spec_blk/ m
    integer :: v(min(m, 4) + int(huge(n) / huge(n)))
    s = adjustl(buf)
    w = 0.0
    loc = 'x'
    la = 0.0
    t = loc
    v = 0
    n_sizes = (/ size(w), len(t), size(v) /)
  end function trimmed
  function widened(x, y) result(r)
    real, intent(in) :: x(:)
    character(len=*), intent(in) :: y
    real :: r(size(x) + len_trim(y))
    r = 1.0
  end function widened
end module spec_group_procs
program spec_group_accepted
  use spec_group_procs
  integer :: hn, hv(3), m
  common /spec_blk/ m
  interface
    function ext(c) result(s)
      character(len=*), intent(in) :: c
      character(len=len_trim(adjustl(c))) :: s
    end function ext
  end interface
  m = 2
  hn = 2
  hv = (/ 1, 2, 3 /)
  print '(3a)', '[', trimmed('  ab ', 1), ']'
  print *, n_sizes
  print *, size(widened((/ 1.0, 2.0 /), 'ab  '))
  print '(3a)', '[', ext('  xy '), ']'
  call inner(4)
contains
  subroutine inner(n)
    integer, intent(in) :: n
    integer :: i
    real :: a(max(hn, n) + hv(2) + sum((/ (i, i = 1, np) /)) + mv(1) + mp%b)
    real :: b(sum((/ n, hn, np /)), int(real(hv(1))))
    character(len=min(len('abc'), n)) :: c
    a = 0.0
    b = 0.0
    c = 'abcdef'
    print *, size(a), size(b), c
  end subroutine inner
end program spec_group_accepted
function ext(c) result(s)
  character(len=*), intent(in) :: c
  character(len=len_trim(adjustl(c))) :: s
  s = adjustl(c)
end function ext
