! A generic interface lists a module procedure its module reaches by USE.
module use_spec_base
contains
  integer function f_int(i)
    integer, intent(in) :: i
    f_int = i + 1
  end function
end module
module use_spec_ext
  use use_spec_base
  interface bump
    module procedure f_int, f_real
  end interface
contains
  real function f_real(x)
    real, intent(in) :: x
    f_real = x + 0.5
  end function
end module
program module_procedure_by_use
  use use_spec_ext
  print '(i3, f6.2)', bump(1), bump(1.0)
end program module_procedure_by_use
