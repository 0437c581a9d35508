program main2
  use e_user
  use a_const, only: table, names, flags, half
  use b_types, only: global_stack, hits
  implicit none
  type(stack) :: s
  type(bag) :: b
  print '(6i3)', table
  print '(3(a,1x))', names
  print '(3l2)', flags
  print '(i0,1x,a)', s%top, s%label
  call run_it(s)
  call run_it(s, verbose=.true.)
  call put(global_stack, half)
  print '(i0,f6.2)', global_stack%top, global_stack%items(1)
  allocate(b%p(3)); b%p = (/ 4, 5, 6 /)
  print '(3i3,1x,a)', b%p, b%s%label
  call show()
contains
  subroutine show()
    print '(3i4)', hits
  end subroutine
end program main2
