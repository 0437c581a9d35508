module vm_mod
  implicit none
  integer, parameter :: memsize = 256
  integer, parameter :: op_halt = 0, op_load = 1, op_store = 2, op_add = 3, op_sub = 4, op_mul = 5, &
       op_jz = 6, op_jmp = 7, op_push = 8, op_pop = 9, op_call = 10, op_ret = 11, op_and = 12, &
       op_shl = 13, op_out = 14, op_dec = 15, op_jnz = 16, op_div = 17, op_mod = 18
  type machine
    integer :: mem(0:memsize-1) = 0
    integer :: reg(0:3) = 0
    integer :: pc = 0, sp = memsize, steps = 0
    integer :: outbuf(64) = 0, nout = 0
    logical :: halted = .false.
    character(len=40) :: fault = ''
  end type machine
contains
  subroutine emit(m, op, a, b)
    type(machine), intent(inout) :: m
    integer, intent(in) :: op
    integer, intent(in), optional :: a, b
    integer :: w
    w = ishft(op, 16)
    if (present(a)) w = ior(w, ishft(iand(a, 255), 8))
    if (present(b)) w = ior(w, iand(b, 255))
    m%mem(m%pc) = w
    m%pc = m%pc + 1
  end subroutine emit

  subroutine run(m, maxsteps)
    type(machine), intent(inout) :: m
    integer, intent(in) :: maxsteps
    integer :: w, op, a, b
    m%pc = 0
    do while (.not. m%halted)
      if (m%steps >= maxsteps) then
        m%fault = 'step limit'
        exit
      end if
      if (m%pc < 0 .or. m%pc >= memsize) then
        m%fault = 'pc out of range'
        exit
      end if
      w = m%mem(m%pc)
      op = ishft(w, -16)
      a = iand(ishft(w, -8), 255)
      b = iand(w, 255)
      m%pc = m%pc + 1
      m%steps = m%steps + 1
      select case (op)
      case (op_halt)
        m%halted = .true.
      case (op_load)
        m%reg(a) = b
      case (op_store)
        m%mem(b) = m%reg(a)
      case (op_add, op_sub, op_mul, op_and, op_div, op_mod)
        call arith(op, m%reg(iand(a, 3)), m%reg(iand(b, 3)))
      case (op_shl)
        m%reg(a) = ishft(m%reg(a), b - 8)
      case (op_jz)
        if (m%reg(a) == 0) m%pc = b
      case (op_jnz)
        if (m%reg(a) /= 0) m%pc = b
      case (op_jmp)
        m%pc = b
      case (op_push)
        m%sp = m%sp - 1
        m%mem(m%sp) = m%reg(a)
      case (op_pop)
        m%reg(a) = m%mem(m%sp)
        m%sp = m%sp + 1
      case (op_call)
        m%sp = m%sp - 1
        m%mem(m%sp) = m%pc
        m%pc = b
      case (op_ret)
        m%pc = m%mem(m%sp)
        m%sp = m%sp + 1
      case (op_out)
        m%nout = m%nout + 1
        m%outbuf(m%nout) = m%reg(a)
      case (op_dec)
        m%reg(a) = m%reg(a) - 1
      case default
        write(m%fault, '(a,i0,a,i0)') 'bad opcode ', op, ' at ', m%pc - 1
        exit
      end select
    end do
  contains
    subroutine arith(code, x, y)
      integer, intent(in) :: code
      integer, intent(inout) :: x
      integer, intent(in) :: y
      select case (code)
      case (op_add); x = x + y
      case (op_sub); x = x - y
      case (op_mul); x = x * y
      case (op_and); x = iand(x, y)
      case (op_div, op_mod)
        if (y == 0) then
          m%fault = 'division by zero'
          m%halted = .true.
        else if (code == op_div) then
          x = x / y
        else
          x = mod(x, y)
        end if
      end select
    end subroutine arith
  end subroutine run
end module vm_mod
