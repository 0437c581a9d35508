! References of elemental user functions that the vector call does not
! take (CHARACTER and derived-type results, derived-type arguments,
! CHARACTER arguments of a length known only at run time) and CALLs of
! elemental subroutines with such arguments: one scalar call per element.
module elemental_values
  implicit none
  type point
    real :: x, y
  end type
contains
  elemental character(len=3) function tag(i)
    integer, intent(in) :: i
    tag = 'x' // achar(48 + i) // 'y'
  end function
  elemental integer function vowels(s)
    character(len=*), intent(in) :: s
    integer :: j
    vowels = 0
    do j = 1, len(s)
      if (index('aeiou', s(j:j)) > 0) vowels = vowels + 1
    end do
  end function
  elemental real function norm1(p)
    type(point), intent(in) :: p
    norm1 = abs(p%x) + abs(p%y)
  end function
  elemental type(point) function scaled(p, f)
    type(point), intent(in) :: p
    real, intent(in) :: f
    scaled%x = p%x * f
    scaled%y = p%y * f
  end function
  elemental character(len=4) function pick(flag, a, b)
    logical, intent(in) :: flag
    character(len=*), intent(in) :: a, b
    if (flag) then
      pick = a
    else
      pick = b
    end if
  end function
  elemental function upper(s)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: upper
    integer :: j
    upper = s
    do j = 1, len(s)
      if (s(j:j) >= 'a' .and. s(j:j) <= 'z') upper(j:j) = achar(iachar(s(j:j)) - 32)
    end do
  end function
  elemental subroutine swap(p)
    type(point), intent(inout) :: p
    real :: t
    t = p%x
    p%x = p%y
    p%y = t
  end subroutine
  elemental subroutine blank_vowels(s, n)
    character(len=*), intent(inout) :: s
    integer, intent(out) :: n
    integer :: j
    n = 0
    do j = 1, len(s)
      if (index('aeiou', s(j:j)) > 0) then
        s(j:j) = '*'
        n = n + 1
      end if
    end do
  end subroutine
  subroutine blank_all(names)
    character(len=*), intent(inout) :: names(:)
    integer :: n(size(names))
    call blank_vowels(names, n)
    write (*, '(3(1x, a), 3i2)') names, n
  end subroutine
  subroutine count_in(names)
    character(len=*), intent(in) :: names(:)
    write (*, '(4i3)') vowels(names)
    write (*, '(4i3)') vowels(names(size(names):1:-1)) * 10
    write (*, '(4(1x, a))') upper(names)
  end subroutine
  subroutine show_tags(c)
    character(len=*), intent(in) :: c(:)
    write (*, '(i2, 1x, 5a4)') size(c), c
  end subroutine
end module

program elemental_user_values
  use elemental_values
  implicit none
  integer :: k(5) = (/ 1, 2, 3, 4, 5 /)
  integer :: m(2, 3)
  character(len=3) :: c(5), d(2, 3)
  character(len=6) :: e(3)
  type(point) :: p(3), q(3)
  logical :: flags(3) = (/ .true., .false., .true. /)
  integer :: i
  c = tag(k)
  write (*, '(5(1x, a))') c
  write (*, '(5(1x, a))') tag(k(5:1:-2))
  m = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  d = tag(m)
  write (*, '(6(1x, a))') d
  e = tag(k(1:3)) // '-' // tag(k(3:5) + 1)
  write (*, '(3(1x, a))') e
  call count_in((/ 'banana', 'kiwi  ', 'apple ', 'fig   ' /))
  call show_tags(tag(k))
  p(1) = point(1.0, -2.0)
  p(2) = point(-3.0, 0.5)
  p(3) = point(0.25, 4.0)
  write (*, '(3f7.2)') norm1(p)
  q = scaled(p, 2.0)
  write (*, '(6f7.2)') q
  q = scaled(p(3:1:-1), (/ 1.0, 10.0, 100.0 /))
  write (*, '(6f7.2)') q
  write (*, '(3f7.2)') norm1(scaled(p, -1.0)) + 1.0
  write (*, '(3(1x, a))') pick(flags, 'yes', 'no')
  write (*, '(3(1x, a))') pick(flags, e(1:3), 'none')
  write (*, '(5(1x, a))') upper(c)
  write (*, '(5(1x, a))') merge(tag(k), upper(c(5:1:-1)), k > 2)
  call swap(p)
  write (*, '(6f7.2)') p
  call swap(p(1:3:2))
  write (*, '(6f7.2)') p
  e = (/ 'banana', 'kiwi  ', 'plum  ' /)
  call blank_all(e)
end program
