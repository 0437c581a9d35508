! Expression trees: a recursive-descent parser builds nodes, recursive
! functions evaluate, differentiate, simplify, print and count them.
module expr_mod
  implicit none
  type enode
    character :: op = ' '          ! '+', '-', '*', '/', 'n' number, 'x' variable
    real(8) :: val = 0d0
    type(enode), pointer :: l => null(), r => null()
  end type enode
  character(len=80), save :: src
  integer, save :: pos
contains
  function leaf(v) result(p)
    real(8), intent(in) :: v
    type(enode), pointer :: p
    allocate(p)
    p%op = 'n'
    p%val = v
  end function leaf

  function var() result(p)
    type(enode), pointer :: p
    allocate(p)
    p%op = 'x'
  end function var

  function bin(op, a, b) result(p)
    character, intent(in) :: op
    type(enode), pointer :: a, b
    type(enode), pointer :: p
    allocate(p)
    p%op = op
    p%l => a
    p%r => b
  end function bin

  recursive function parse_sum() result(p)
    type(enode), pointer :: p, q
    character :: c
    p => parse_term()
    do
      c = src(pos:pos)
      if (c /= '+' .and. c /= '-') exit
      pos = pos + 1
      q => parse_term()
      p => bin(c, p, q)
    end do
  end function parse_sum

  recursive function parse_term() result(p)
    type(enode), pointer :: p, q
    character :: c
    p => parse_atom()
    do
      c = src(pos:pos)
      if (c /= '*' .and. c /= '/') exit
      pos = pos + 1
      q => parse_atom()
      p => bin(c, p, q)
    end do
  end function parse_term

  recursive function parse_atom() result(p)
    type(enode), pointer :: p
    integer :: start
    real(8) :: v
    if (src(pos:pos) == '(') then
      pos = pos + 1
      p => parse_sum()
      pos = pos + 1            ! ')'
    else if (src(pos:pos) == 'x') then
      pos = pos + 1
      p => var()
    else
      start = pos
      do while (verify(src(pos:pos), '0123456789.') == 0)
        pos = pos + 1
      end do
      read (src(start:pos-1), *) v
      p => leaf(v)
    end if
  end function parse_atom

  recursive real(8) function eval(p, x) result(v)
    type(enode), pointer :: p
    real(8), intent(in) :: x
    select case (p%op)
    case ('n'); v = p%val
    case ('x'); v = x
    case ('+'); v = eval(p%l, x) + eval(p%r, x)
    case ('-'); v = eval(p%l, x) - eval(p%r, x)
    case ('*'); v = eval(p%l, x) * eval(p%r, x)
    case ('/'); v = eval(p%l, x) / eval(p%r, x)
    case default; v = 0d0
    end select
  end function eval

  recursive function copy(p) result(q)
    type(enode), pointer :: p, q
    allocate(q)
    q%op = p%op
    q%val = p%val
    if (associated(p%l)) q%l => copy(p%l)
    if (associated(p%r)) q%r => copy(p%r)
  end function copy

  recursive function diff(p) result(d)
    type(enode), pointer :: p, d
    select case (p%op)
    case ('n'); d => leaf(0d0)
    case ('x'); d => leaf(1d0)
    case ('+', '-'); d => bin(p%op, diff(p%l), diff(p%r))
    case ('*')
      d => bin('+', bin('*', diff(p%l), copy(p%r)), bin('*', copy(p%l), diff(p%r)))
    case ('/')
      d => bin('/', bin('-', bin('*', diff(p%l), copy(p%r)), bin('*', copy(p%l), diff(p%r))), &
               bin('*', copy(p%r), copy(p%r)))
    end select
  end function diff

  recursive subroutine show(p, s)
    type(enode), pointer :: p
    character(len=*), intent(inout) :: s
    character(len=24) :: num
    select case (p%op)
    case ('n')
      write (num, '(f0.2)') p%val
      s = trim(s) // trim(adjustl(num))
    case ('x')
      s = trim(s) // 'x'
    case default
      s = trim(s) // '('
      call show(p%l, s)
      s = trim(s) // p%op
      call show(p%r, s)
      s = trim(s) // ')'
    end select
  end subroutine show

  recursive integer function nodes(p) result(n)
    type(enode), pointer :: p
    n = 0
    if (.not. associated(p)) return
    n = 1 + nodes(p%l) + nodes(p%r)
  end function nodes

  recursive subroutine free(p)
    type(enode), pointer :: p
    if (.not. associated(p)) return
    call free(p%l)
    call free(p%r)
    deallocate(p)
  end subroutine free
end module expr_mod

program expr_tree
  use expr_mod
  implicit none
  character(len=80) :: inputs(4)
  character(len=400) :: text
  type(enode), pointer :: t, dt
  integer :: k

  inputs(1) = '3*x*x+2*x+1'
  inputs(2) = '(x+1)/(x-1)'
  inputs(3) = 'x*(x*(x+2))-7'
  inputs(4) = '10/x+x/4'
  do k = 1, 4
    src = trim(inputs(k)) // ';'
    pos = 1
    t => parse_sum()
    dt => diff(t)
    text = ''
    call show(t, text)
    write (*, '(a,a)') 'f  = ', trim(text)
    write (*, '(a,3f12.5,a,i0)') '  f(1.5), f(2), f(-3):', eval(t, 1.5d0), eval(t, 2d0), &
         eval(t, -3d0), '  nodes ', nodes(t)
    write (*, '(a,3f12.5,a,i0)') '  f''(1.5),f''(2),f''(-3):', eval(dt, 1.5d0), eval(dt, 2d0), &
         eval(dt, -3d0), '  nodes ', nodes(dt)
    call free(t)
    call free(dt)
    write (*, '(a,l2)') '  freed', associated(t)
  end do
end program expr_tree
