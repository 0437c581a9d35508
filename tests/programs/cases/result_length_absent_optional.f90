! A function whose result length or bounds are expressions of its dummies,
! referenced with an OPTIONAL argument left absent: the caller computes the
! result's size from the arguments present.
module result_length_absent_optional_m
  implicit none
contains
  function firstk(s, k, fill) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    character, intent(in), optional :: fill
    character(len=min(k, len(s))) :: r
    r = s
    if (present(fill)) r(1:1) = fill
  end function
  elemental function tag(x, w) result(r)
    character(len=*), intent(in) :: x
    character(len=*), intent(in), optional :: w
    character(len=len(x) + 1) :: r
    if (present(w)) then
      r = x // w(1:1)
    else
      r = x // '.'
    end if
  end function
  function twice(x, w) result(r)
    real, intent(in) :: x(:)
    real, intent(in), optional :: w
    real :: r(size(x))
    r = 2 * x
    if (present(w)) r = r + w
  end function
  function blk(n, m, init) result(r)
    integer, intent(in) :: n
    integer, intent(in), optional :: m
    real, intent(in), optional :: init(:)
    real :: r(n)
    r = n
    if (present(m)) r = r + m
    if (present(init)) r(1) = init(1)
  end function
end module

program result_length_absent_optional
  use result_length_absent_optional_m
  implicit none
  character(len=2) :: s(2)
  real :: a(3) = (/ 1., 2., 3. /)
  s = (/ 'ab', 'cd' /)
  print *, '[', firstk('abcdef', 3), ']', '[', firstk('ab', 5, '#'), ']', '[', firstk(k=2, s='xyz'), ']'
  print *, '[', tag(s), ']', '[', tag(s, 'xyz'), ']', '[', tag('q'), ']', len(tag(s(1)))
  print *, twice(a), twice(a, 1.0), size(twice(a(1:2)))
  print *, blk(2), blk(3, 1), blk(2, init=a), blk(n=1)
end program
