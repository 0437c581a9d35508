module expr_mod
  implicit none
  private
  public :: expr, num, var, operator(+), operator(*), operator(-), evaluate, show, &
            free_expr, nodes_of, simplify
  type enode
    character :: op = ' '
    real :: val = 0.0
    type(enode), pointer :: l => null(), r => null()
  end type enode
  type expr
    private
    type(enode), pointer :: root => null()
  end type expr
  interface operator(+)
    module procedure add
  end interface
  interface operator(*)
    module procedure mul
  end interface
  interface operator(-)
    module procedure sub, neg
  end interface
contains
  function num(x) result(e)
    real, intent(in) :: x
    type(expr) :: e
    allocate(e%root)
    e%root%op = '#'
    e%root%val = x
  end function num
  function var() result(e)
    type(expr) :: e
    allocate(e%root)
    e%root%op = 'x'
  end function var
  function node(op, a, b) result(e)
    character, intent(in) :: op
    type(expr), intent(in) :: a, b
    type(expr) :: e
    allocate(e%root)
    e%root%op = op
    e%root%l => a%root
    e%root%r => b%root
  end function node
  function add(a, b) result(e)
    type(expr), intent(in) :: a, b
    type(expr) :: e
    e = node('+', a, b)
  end function add
  function mul(a, b) result(e)
    type(expr), intent(in) :: a, b
    type(expr) :: e
    e = node('*', a, b)
  end function mul
  function sub(a, b) result(e)
    type(expr), intent(in) :: a, b
    type(expr) :: e
    e = node('-', a, b)
  end function sub
  function neg(a) result(e)
    type(expr), intent(in) :: a
    type(expr) :: e
    e = node('-', num(0.0), a)
  end function neg
  recursive real function ev(n, x) result(v)
    type(enode), pointer :: n
    real, intent(in) :: x
    select case (n%op)
    case ('#'); v = n%val
    case ('x'); v = x
    case ('+'); v = ev(n%l, x) + ev(n%r, x)
    case ('-'); v = ev(n%l, x) - ev(n%r, x)
    case ('*'); v = ev(n%l, x) * ev(n%r, x)
    case default; v = -999.0
    end select
  end function ev
  real function evaluate(e, x)
    type(expr), intent(in) :: e
    real, intent(in) :: x
    evaluate = ev(e%root, x)
  end function evaluate
  recursive function text(n) result(s)
    type(enode), pointer :: n
    character(len=80) :: s
    character(len=12) :: b
    select case (n%op)
    case ('#')
      write(b, '(f6.1)') n%val
      s = adjustl(b)
    case ('x')
      s = 'x'
    case default
      s = '(' // trim(text(n%l)) // n%op // trim(text(n%r)) // ')'
    end select
  end function text
  subroutine show(e)
    type(expr), intent(in) :: e
    write(*,'(a)') trim(text(e%root))
  end subroutine show
  recursive integer function count_nodes(n) result(k)
    type(enode), pointer :: n
    k = 0
    if (.not. associated(n)) return
    k = 1 + count_nodes(n%l) + count_nodes(n%r)
  end function count_nodes
  integer function nodes_of(e)
    type(expr), intent(in) :: e
    nodes_of = count_nodes(e%root)
  end function nodes_of
  recursive subroutine fold(n)
    type(enode), pointer :: n
    if (.not. associated(n%l)) return
    call fold(n%l)
    call fold(n%r)
    if (n%l%op == '#' .and. n%r%op == '#') then
      n%val = ev(n, 0.0)
      n%op = '#'
      deallocate(n%l, n%r)
    end if
  end subroutine fold
  subroutine simplify(e)
    type(expr), intent(inout) :: e
    call fold(e%root)
  end subroutine simplify
  recursive subroutine free_node(n)
    type(enode), pointer :: n
    if (.not. associated(n)) return
    call free_node(n%l)
    call free_node(n%r)
    deallocate(n)
  end subroutine free_node
  subroutine free_expr(e)
    type(expr), intent(inout) :: e
    call free_node(e%root)
  end subroutine free_expr
end module expr_mod

program user_ptr_expr_tree
  use expr_mod
  implicit none
  type(expr) :: f, g
  integer :: i
  f = (num(2.0) + num(3.0)) * var() * var() - num(4.0) * var() + (num(1.0) - num(0.5))
  call show(f)
  do i = -1, 2
    write(*,'(a,i3,f9.3)') 'f', i, evaluate(f, real(i))
  end do
  write(*,'(a,i4)') 'nodes', nodes_of(f)
  call simplify(f)
  call show(f)
  write(*,'(a,i4,f9.3)') 'nodes', nodes_of(f), evaluate(f, 3.0)
  g = -(var() * num(2.0))
  call show(g)
  write(*,'(a,f9.3)') 'g(1.5)', evaluate(g, 1.5)
  call free_expr(f)
  call free_expr(g)
end program user_ptr_expr_tree
