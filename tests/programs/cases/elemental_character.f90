! Elemental user procedures with CHARACTER array actuals of constant length:
! INTEGER and LOGICAL results, a scalar CHARACTER actual broadcast, an
! INTENT(INOUT) CHARACTER element given back.
program elemental_character
  implicit none
  character(len=5) :: w(3), u(3)
  integer :: n(3)
  w = (/ 'apple', 'kiwi ', 'fig  ' /)
  n = vowels(w)
  print '(3i3)', n
  print '(3i3)', vowels(w(3:1:-1)), count(has(w, 'i'))
  print '(3l2)', has(w, 'p')
  u = w
  call shout(u)
  print '(3a6)', u
  u(2:3) = (/ 'ab   ', 'cd ef' /)
  call shout(u(2:3))
  print '(3a6)', u
contains
  elemental integer function vowels(s)
    character(len=*), intent(in) :: s
    integer :: i
    vowels = 0
    do i = 1, len(s)
      if (index('aeiou', s(i:i)) > 0) vowels = vowels + 1
    end do
  end function
  elemental logical function has(s, c)
    character(len=*), intent(in) :: s, c
    has = index(s, c) > 0
  end function
  elemental subroutine shout(s)
    character(len=*), intent(inout) :: s
    integer :: i, k
    do i = 1, len(s)
      k = ichar(s(i:i))
      if (k >= ichar('a') .and. k <= ichar('z')) s(i:i) = char(k - 32)
    end do
    s(len(s):len(s)) = '!'
  end subroutine
end program
