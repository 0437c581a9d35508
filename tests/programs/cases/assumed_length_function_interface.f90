! A function of assumed character length is referenced through an
! interface body that is not a dummy's, directly or as a generic's specific:
! refused (its length is unknown to the caller). Passing it as an actual
! argument and referencing a dummy function through its interface body are
! accepted.
character(len=*) function up(s)
  character(len=*), intent(in) :: s
  up = s
end function

subroutine through_dummy(f)
  interface
    character(len=*) function f(s)
      character(len=*), intent(in) :: s
    end function
  end interface
  print *, f('dummy')
end subroutine

program assumed_len_fn_interface
  interface
    character(len=*) function up(s)
      character(len=*), intent(in) :: s
    end function
  end interface
  interface gen
    character(len=*) function up2(s)
      character(len=*), intent(in) :: s
    end function
  end interface
  print *, up('abc')
  print *, gen('xyz')
  call through_dummy(up)
end program assumed_len_fn_interface
