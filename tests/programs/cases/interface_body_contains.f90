! CONTAINS in an interface body is refused and ignored; the body and the
! interface block end as written.
program interface_body_contains
  interface
    function f(n)
      integer :: n
      real :: f
    contains
    end function
  end interface
  print *, f(1)
end program interface_body_contains
