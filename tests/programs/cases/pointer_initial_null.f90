! Pointers initialised to NULL() beside other initialised variables: the
! other values stay, and a procedure's initialised pointer keeps its
! association from call to call (the initialisation implies SAVE).
module counters
contains
  subroutine step(first)
    logical, intent(in) :: first
    integer, target, save :: t = 11
    integer, pointer :: p => null()
    real, pointer :: v(:) => null()
    integer :: k = 5
    print *, associated(p), associated(v), k
    if (first) then
      p => t
      allocate (v(3))
      v = 1.5
    else
      print *, p, sum(v)
      deallocate (v)
    end if
    k = k + 1
  end subroutine step
  recursive subroutine down(n)
    integer, intent(in) :: n
    integer, target, save :: depth(3) = (/ 10, 20, 30 /)
    integer, pointer :: last => null()
    if (associated(last)) print *, 'last', last
    last => depth(n)
    if (n > 1) call down(n - 1)
  end subroutine down
end module counters

program pointer_initial_null
  use counters
  type t
    integer :: i
  end type t
  type(t) :: x = t(8)
  real, pointer :: a(:) => null()
  integer :: j = 3
  integer, pointer :: q => null()
  character(len=4) :: c = 'abcd'
  print *, x%i, associated(a), j, associated(q), c
  call step(.true.)
  call step(.false.)
  call down(3)
end program pointer_initial_null
