program vm_demo
  use vm_mod
  implicit none
  type(machine) :: m, m2, m3, fresh
  integer :: i
  ! factorials 1..8 printed: r0 = n counter, r1 = acc, r2 = 1, r3 = scratch
  call emit(m, op_load, 0, 8)
  call emit(m, op_load, 1, 1)
  call emit(m, op_load, 2, 1)
  call emit(m, op_load, 3, 0)
  ! loop at 4: r3 = r3 + 1 ; r1 = r1 * r3 ; out r1 ; dec r0 ; jnz r0, 4
  call emit(m, op_add, 3, 2)
  call emit(m, op_mul, 1, 3)
  call emit(m, op_out, 1)
  call emit(m, op_dec, 0)
  call emit(m, op_jnz, 0, 4)
  ! call subroutine at 20 that doubles r1 three times
  call emit(m, op_call, 0, 20)
  call emit(m, op_out, 1)
  call emit(m, op_store, 1, 200)
  call emit(m, op_halt)
  m%pc = 20
  call emit(m, op_push, 0)
  call emit(m, op_load, 0, 3)
  call emit(m, op_add, 1, 1)
  call emit(m, op_dec, 0)
  call emit(m, op_jnz, 0, 22)
  call emit(m, op_pop, 0)
  call emit(m, op_ret)
  call run(m, 1000)
  write(*, '(a,l1,a,i0,a,a,a)') 'halted ', m%halted, ' steps ', m%steps, ' fault [', trim(m%fault), ']'
  write(*, '(5i10)') m%outbuf(1:m%nout)
  write(*, '(a,i0,a,i0)') 'mem(200) ', m%mem(200), ' sp ', m%sp
  write(*, '(a,4i8)') 'regs', m%reg
  ! a gcd program via mod, then a division by zero
  call emit(m2, op_load, 0, 252)
  call emit(m2, op_load, 1, 105)
  ! 2: r2 = r0 ; r2 = r2 mod r1 ; r0 = r1 ; r1 = r2 ; jnz r1, 2 ; out r0 ; r3 = 0 ; r0 = r0 / r3
  call emit(m2, op_load, 2, 0)
  call emit(m2, op_add, 2, 0)
  call emit(m2, op_mod, 2, 1)
  call emit(m2, op_load, 0, 0)
  call emit(m2, op_add, 0, 1)
  call emit(m2, op_load, 1, 0)
  call emit(m2, op_add, 1, 2)
  call emit(m2, op_jnz, 1, 2)
  call emit(m2, op_out, 0)
  call emit(m2, op_load, 3, 0)
  call emit(m2, op_div, 0, 3)
  call emit(m2, op_out, 0)
  call run(m2, 1000)
  write(*, '(a,i0,a,i0,a,a)') 'gcd out ', m2%outbuf(1), ' nout ', m2%nout, ' fault ', trim(m2%fault)
  ! an infinite loop and a bad opcode
  call emit(m3, op_jmp, 0, 0)
  call run(m3, 50)
  write(*, '(a,i0,1x,a)') 'loop ', m3%steps, trim(m3%fault)
  m3 = fresh
  m3%mem(0) = ishft(op_load, 16) + 5
  m3%mem(1) = ishft(op_shl, 16) + ishft(0, 8) + 12
  m3%mem(2) = ishft(op_out, 16)
  m3%mem(3) = ishft(77, 16)
  call run(m3, 50)
  write(*, '(a,i0,1x,a)') 'shl out ', m3%outbuf(1), trim(m3%fault)
  write(*, '(a,i0)') 'nonzero words ', count(m%mem /= 0)
  write(*, '(8z7)') (m%mem(i), i = 0, 7)
end program vm_demo
