! A contained procedure whose name begins with an underscore: its heading
! and references get numbered messages.
module underscore_names
contains
  subroutine show
    print *, _dp(1.0)
  end subroutine
  real function _dp(t)
    real :: t
    _dp = t
  end function
end module

program contained_name_underscore
  print *, 1
contains
  subroutine _inner
  end subroutine
end program
