! A public type whose PRIVATE statement hides components of a private type
! (a linked stack whose nodes stay inside the module).
module stack_mod
  implicit none
  private
  public :: stack, push, pop, depth
  type node
    integer :: val
    type(node), pointer :: next => null()
  end type
  type stack
    private
    type(node), pointer :: top => null()
    integer :: n = 0
  end type
contains
  subroutine push(s, v)
    type(stack), intent(inout) :: s
    integer, intent(in) :: v
    type(node), pointer :: p
    allocate(p)
    p%val = v
    p%next => s%top
    s%top => p
    s%n = s%n + 1
  end subroutine
  integer function pop(s)
    type(stack), intent(inout) :: s
    type(node), pointer :: p
    p => s%top
    pop = p%val
    s%top => p%next
    deallocate(p)
    s%n = s%n - 1
  end function
  integer function depth(s)
    type(stack), intent(in) :: s
    depth = s%n
  end function
end module

program stack_demo
  use stack_mod
  implicit none
  type(stack) :: s
  integer :: i
  do i = 1, 5
    call push(s, i*i)
  end do
  print '(a,i3)', 'depth', depth(s)
  do while (depth(s) > 0)
    write(*, '(i4)', advance='no') pop(s)
  end do
  write(*, *)
end program
