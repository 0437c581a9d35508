program namelist_round_trip
  implicit none
  type part
    character(len=8) :: nm = 'x'
    integer :: n(2) = 0
    real(8) :: w = 0
    logical :: ok = .false.
  end type
  type(part) :: p(3), q(3)
  character(len=5) :: lab(2) = (/ "a'b  ", 'c"d  ' /), lab2(2)
  integer :: ios
  namelist /cfg/ p, lab
  namelist /cfg2/ q, lab2
  p(1) = part("it's", (/1, 2/), 1.5d0, .true.)
  p(2) = part('a,b/c', (/-3, 4/), -2.0d-3, .false.)
  p(3)%nm = 'tail'
  open(7, status='scratch', delim='apostrophe')
  write(7, nml=cfg)
  rewind(7)
  read(7, nml=cfg, iostat=ios)
  print '(a,i0)', 'ios ', ios
  print '(3(a8,2i3,es11.3,l2,1x))', p
  print '(2(a,"|"))', lab
  rewind(7)
  ! same text read into a different group must fail cleanly
  read(7, nml=cfg2, iostat=ios)
  print '(a,l2)', 'wrong group refused', ios /= 0
  close(7)
  open(8, status='scratch', delim='quote')
  write(8, nml=cfg)
  rewind(8)
  p = part('zz', (/9, 9/), 9d0, .true.)
  read(8, nml=cfg)
  print '(3(a8,2i3,es11.3,l2,1x))', p
  print '(2(a,"|"))', lab
end program
