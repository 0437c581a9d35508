! Elemental user functions with CHARACTER array arguments in array
! expressions: whole arrays of one and two dimensions, sections and
! substrings of run-time length, nested references, vector subscripts
! (also for the elemental character intrinsics, MERGE, an assumed-shape
! dummy and concatenations with operands of run-time length), LEN of such
! a reference, WHERE and POINTER arrays.
module elemental_character_functions
  implicit none
contains
  elemental function up(c) result(d)
    character(len=*), intent(in) :: c
    character(len=len(c)) :: d
    integer :: i
    d = c
    do i = 1, len(c)
      if (c(i:i) >= 'a' .and. c(i:i) <= 'z') d(i:i) = achar(iachar(c(i:i)) - 32)
    end do
  end function
  elemental function rot(c) result(d)
    character(len=*), intent(in) :: c
    character(len=len(c)) :: d
    d = c(len(c):len(c)) // c(1:len(c) - 1)
  end function
  elemental function pair(a, b) result(d)
    character(len=*), intent(in) :: a, b
    character(len=len(a) + len(b)) :: d
    d = a // b
  end function
  elemental integer function first_vowel(c)
    character(len=*), intent(in) :: c
    first_vowel = scan(c, 'aeiou')
  end function
  subroutine show(c)
    character(len=*), intent(in) :: c(:)
    print '(4(1x, a))', c
  end subroutine
end module

program elemental_character_user
  use elemental_character_functions
  implicit none
  character(len=3) :: w(3) = (/'abc', 'xeo', 'fig'/), u(3), g(2,2)
  character(len=3), target :: t(4) = (/'one', 'two', 'six', 'ten'/)
  character(len=3), pointer :: p(:)
  character(len=6) :: s(3)
  integer :: k(3), iv(3) = (/3, 1, 2/), n, i
  logical :: m(3) = (/.true., .false., .true./)
  n = 2
  u = up(w)
  print '(3a4)', u
  g = reshape((/'ab1', 'cd2', 'ef3', 'gh4'/), (/2, 2/))
  g = rot(g)
  print '(4a4)', g
  g(1,:) = up(g(:,2))
  print '(4a4)', g
  u = up(rot(w))
  print '(3a4)', u
  s = pair(w(:)(1:n), up(w(:)(n:3)))
  print '(3a7)', s
  print '(3a4)', up(w(3:1:-1)(2:3)) // '.'
  k = first_vowel(w(:)(n:3)) + 10 * first_vowel(rot(w))
  print '(3i4)', k
  u = up(w(iv))
  print '(3a4)', u
  print '(3a4)', rot(w(iv(3:1:-1)))
  print '(3i4)', len_trim(w(iv)(1:2)), index(w(iv), 'e')
  print '(3a4)', merge(w(iv), w, m)
  call show(w(iv))
  call show(up(w(iv)) // w(:)(1:1))
  call show(up(w(iv)) // w(iv)(1:1))
  call show(w(:)(1:n) // up(w(iv)) // w(iv)(2:2))
  print '(3a7)', up(w(:)(1:n)) // w(iv) // w(:)(n:n)
  print '(4i4)', len(up(w)), len(up(w(:)(1:n))), len(pair(w, w(:)(1:n))), len(rot(w(2:1)))
  k = len(pair(w(:)(1:n), w)) + first_vowel(w(:)(1:n))
  print '(3i4)', k
  u = '---'
  where (m) u = up(w)
  print '(3a4)', u
  p => t(1:4:2)
  print '(2a4)', up(p), rot(p)
  do i = 1, 2
    p => t(i:i + 2)
    u = up(p(iv))
    print '(3a4)', u
  end do
end program
