! Growable stacks of INTEGER, REAL and CHARACTER items behind one generic interface
module stacks
  implicit none
  private
  public :: int_stack, real_stack, text_stack, push, pop, peek, depth, is_empty, clear
  integer, parameter :: wlen = 12

  type int_stack
    private
    integer, pointer :: items(:) => null()
    integer :: top = 0
  end type int_stack
  type real_stack
    private
    real, pointer :: items(:) => null()
    integer :: top = 0
  end type real_stack
  type text_stack
    private
    character(len=wlen), pointer :: items(:) => null()
    integer :: top = 0
  end type text_stack

  interface push
    module procedure push_i, push_r, push_t
  end interface
  interface pop
    module procedure pop_i, pop_r, pop_t
  end interface
  interface peek
    module procedure peek_i, peek_r, peek_t
  end interface
  interface depth
    module procedure depth_i, depth_r, depth_t
  end interface
  interface is_empty
    module procedure empty_i, empty_r, empty_t
  end interface
  interface clear
    module procedure clear_i, clear_r, clear_t
  end interface
contains
  subroutine push_i(s, v)
    type(int_stack), intent(inout) :: s
    integer, intent(in) :: v
    integer, pointer :: tmp(:)
    if (.not. associated(s%items)) allocate(s%items(2))
    if (s%top == size(s%items)) then
      allocate(tmp(2 * size(s%items)))
      tmp(1:s%top) = s%items(1:s%top)
      deallocate(s%items)
      s%items => tmp
    end if
    s%top = s%top + 1
    s%items(s%top) = v
  end subroutine push_i
  subroutine push_r(s, v)
    type(real_stack), intent(inout) :: s
    real, intent(in) :: v
    real, pointer :: tmp(:)
    if (.not. associated(s%items)) allocate(s%items(2))
    if (s%top == size(s%items)) then
      allocate(tmp(2 * size(s%items)))
      tmp(1:s%top) = s%items(1:s%top)
      deallocate(s%items)
      s%items => tmp
    end if
    s%top = s%top + 1
    s%items(s%top) = v
  end subroutine push_r
  subroutine push_t(s, v)
    type(text_stack), intent(inout) :: s
    character(len=*), intent(in) :: v
    character(len=wlen), pointer :: tmp(:)
    if (.not. associated(s%items)) allocate(s%items(2))
    if (s%top == size(s%items)) then
      allocate(tmp(2 * size(s%items)))
      tmp(1:s%top) = s%items(1:s%top)
      deallocate(s%items)
      s%items => tmp
    end if
    s%top = s%top + 1
    s%items(s%top) = v
  end subroutine push_t

  subroutine pop_i(s, v)
    type(int_stack), intent(inout) :: s
    integer, intent(out) :: v
    v = s%items(s%top); s%top = s%top - 1
  end subroutine pop_i
  subroutine pop_r(s, v)
    type(real_stack), intent(inout) :: s
    real, intent(out) :: v
    v = s%items(s%top); s%top = s%top - 1
  end subroutine pop_r
  subroutine pop_t(s, v)
    type(text_stack), intent(inout) :: s
    character(len=*), intent(out) :: v
    v = s%items(s%top); s%top = s%top - 1
  end subroutine pop_t

  integer function peek_i(s)
    type(int_stack), intent(in) :: s
    peek_i = s%items(s%top)
  end function peek_i
  real function peek_r(s)
    type(real_stack), intent(in) :: s
    peek_r = s%items(s%top)
  end function peek_r
  function peek_t(s) result(v)
    type(text_stack), intent(in) :: s
    character(len=wlen) :: v
    v = s%items(s%top)
  end function peek_t

  integer function depth_i(s)
    type(int_stack), intent(in) :: s
    depth_i = s%top
  end function depth_i
  integer function depth_r(s)
    type(real_stack), intent(in) :: s
    depth_r = s%top
  end function depth_r
  integer function depth_t(s)
    type(text_stack), intent(in) :: s
    depth_t = s%top
  end function depth_t
  logical function empty_i(s)
    type(int_stack), intent(in) :: s
    empty_i = s%top == 0
  end function empty_i
  logical function empty_r(s)
    type(real_stack), intent(in) :: s
    empty_r = s%top == 0
  end function empty_r
  logical function empty_t(s)
    type(text_stack), intent(in) :: s
    empty_t = s%top == 0
  end function empty_t
  subroutine clear_i(s)
    type(int_stack), intent(inout) :: s
    if (associated(s%items)) deallocate(s%items)
    s%top = 0
  end subroutine clear_i
  subroutine clear_r(s)
    type(real_stack), intent(inout) :: s
    if (associated(s%items)) deallocate(s%items)
    s%top = 0
  end subroutine clear_r
  subroutine clear_t(s)
    type(text_stack), intent(inout) :: s
    if (associated(s%items)) deallocate(s%items)
    s%top = 0
  end subroutine clear_t
end module stacks
