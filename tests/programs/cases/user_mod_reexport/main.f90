program um_reexport_main
  use um_facade, tab => table, ncalls => count_calls
  implicit none
  interface
     real function neg(x)
       real, intent(in) :: x
     end function neg
  end interface
  type(tab) :: t, u
  character(len=6) :: names(4)
  names = (/ 'red   ', 'green ', 'blue  ', 'green ' /)
  call load(t, names, (/ 1.0, 2.0, 3.0, 4.5 /))
  call report(t)
  call report(t, 'green')
  call report(t, 'cyan')
  call apply(t, halve)
  call apply(t, neg)
  call report(t)
  print '(a,i0,a,i0)', 'entries ', t%n, ' of ', maxn
  u = t
  call put(u, 'white', 0.5)
  call put(u, 'red', 99.0)
  call report(u)
  call report(t, 'red')
  print '(a,i0)', 'inserts ', ncalls()
end program um_reexport_main

real function neg(x)
  real, intent(in) :: x
  neg = -x
end function neg
