! POINTER results of CHARACTER whose length is an expression of the
! dummies: scalar and array results, through a module and contained, read
! through pointers, in expressions, assigned to an array and passed to an
! assumed-shape dummy.
module pcr_mod
  implicit none
contains
  function twice(s) result(r)
    character(len=*), intent(in) :: s
    character(len=2*len(s)), pointer :: r
    allocate (r)
    r = s // s
  end function twice
  function labels(n, s) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: s
    character(len=len(s)+1), pointer :: r(:)
    integer :: i
    allocate (r(n))
    do i = 1, n
      r(i) = achar(iachar('a') + i - 1) // s
    end do
  end function labels
end module pcr_mod

program pointer_character_results
  use pcr_mod
  implicit none
  character(len=6), pointer :: q
  character(len=5), pointer :: p
  character(len=4), pointer :: w(:)
  character(len=5), target :: names(3)
  character(len=3) :: c(2)
  character(len=12) :: line
  integer :: k
  q => twice('abc')
  print *, q, len(q)
  deallocate (q)
  line = twice('xy') // '|'
  print *, line
  print *, len(twice('hello')), index(twice('ab'), 'ba')
  if (twice('q') == 'qq') print *, trim(twice('a ')) // '.'
  w => labels(3, 'xyz')
  print *, size(w), (w(k), k = 1, size(w))
  deallocate (w)
  c = labels(2, 'uv')
  print *, len(labels(2, 'abc'))
  print *, c
  names(1) = 'one'
  names(2) = 'two'
  names(3) = 'three'
  p => pick(names, 2)
  p(1:1) = 'T'
  print *, names(2), ' ', pick(names, 3), len(pick(names, 1))
  call show(labels(2, 'pq'))
contains
  function pick(t, k) result(r)
    character(len=*), target :: t(:)
    integer, intent(in) :: k
    character(len=len(t)), pointer :: r
    r => t(k)
  end function pick
  subroutine show(e)
    character(len=*), intent(in) :: e(:)
    print *, size(e), len(e), e(1), ' ', e(2)
  end subroutine show
end program pointer_character_results
