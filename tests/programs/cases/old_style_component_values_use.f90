! Old-style "/.../" component values of a type used through USE.
module settings
  type cfg
    integer n /5/
    real w /2/
    character(len=4) tag /'ab'/
    integer v(4) /2*1, 2*7/
    logical on /.true./
  end type
end module
program p
  use settings
  type(cfg) :: c
  print '(i3, f5.1, 1x, a, "|", 4i3, l2)', c%n, c%w, c%tag, c%v, c%on
  c%n = 6
  print '(i3)', c%n
end program
