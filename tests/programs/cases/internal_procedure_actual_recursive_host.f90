! Internal procedures passed as actual arguments read their host's frame.
module m
contains
  recursive subroutine mh(n)
    integer n, w
    w = n + 100
    call run(show)
  contains
    subroutine show()
      print *, 'module host', w
    end subroutine
  end subroutine
end module

program p
  use m
  interface
    real function integ(f, a, b)
      real, external :: f
      real a, b
    end function
  end interface
  integer, external :: tri
  call h(3)
  call mh(1)
  print *, 'tri', tri(4)
end program

recursive subroutine h(n)
  integer n, k
  k = n*10
  if (n > 1) call h(n - 1)
  ! after the nested activations returned, the dummy reaches this frame
  call run(inner)
  call twice(inner, n)
  call sib()
contains
  subroutine inner()
    print *, 'k =', k
  end subroutine
  subroutine sib()
    call run(inner)
  end subroutine
end subroutine

recursive integer function tri(n) result(r)
  integer n, s
  integer, external :: apply
  s = n
  if (n > 1) then
    r = apply(step, n - 1)
  else
    r = 1
  end if
contains
  integer function step(m)
    integer m
    step = s + tri(m)
  end function
end function

subroutine run(f)
  external f
  call f()
end subroutine

subroutine twice(f, n)
  interface
    subroutine f()
    end subroutine
  end interface
  integer n
  if (n == 3) then
    call f()
    call f()
  end if
end subroutine

integer function apply(g, m)
  integer, external :: g
  integer m
  apply = g(m)
end function
