module um_nmltypes
  implicit none
  type span
     integer :: lo, hi
  end type span
  type layer
     character(len=6) :: name
     type(span) :: rows
     real :: depth(3)
     logical :: wet
  end type layer
end module um_nmltypes

program io_user_namelist_nested
  use um_nmltypes
  implicit none
  type(layer) :: lay(3), top
  character(len=8) :: words(4)
  integer :: grid(3,3), i, ios
  complex :: zs(2)
  double precision :: eps
  namelist /model/ top, lay, words, grid, zs, eps
  integer, parameter :: u = 50
  top = layer('top', span(1, 2), (/ 1.0, 2.0, 3.0 /), .false.)
  lay = top
  words = 'none'
  grid = 0
  zs = (0.0, 0.0)
  eps = 1d-3
  open (u, file='um_model.nml', status='replace')
  write (u, '(a)') '! a comment line before the group'
  write (u, '(a)') '&model'
  write (u, '(a)') ' top%name = "sand", top%rows%hi = 40,'
  write (u, '(a)') ' top%depth(2:3) = 2*0.75'
  write (u, '(a)') ' lay(2)%rows = 5 6, lay(3)%wet = .true.'
  write (u, '(a)') ' lay(1)%depth = 9.5 ,, 8.5'
  write (u, '(a)') ' words = ''it''''s'', "say ""hi""", 2*''x'''
  write (u, '(a)') ' grid(2,:) = 1, 2, 3   grid(:,3) = 3*7'
  write (u, '(a)') ' grid(1,1) = 5'
  write (u, '(a)') ' zs = (1.5, -2.5), (0.0,1.0)'
  write (u, '(a)') ' eps = 2.5D-8'
  write (u, '(a)') '/'
  write (u, '(a)') '&model words(2:4) = ''y'', 2* /'
  write (u, '(a)') '&model lay%wet = T F T /'
  close (u)
  open (u, file='um_model.nml', status='old')
  read (u, nml=model, iostat=ios)
  print '(a,i0)', 'ios ', ios
  call show
  read (u, nml=model, iostat=ios)
  print '(a,i0)', 'ios ', ios
  print '(4(1x,a))', words
  read (u, nml=model, iostat=ios)
  print '(a,i0,3l2)', 'ios ', ios, lay%wet
  close (u, status='delete')
  ! an unknown name in the input is an error
  open (u, file='um_bad.nml', status='replace')
  write (u, '(a)') '&model top%name = "ok", nosuch = 3 /'
  write (u, '(a)') '&model grid(4,1) = 3 /'
  rewind (u)
  read (u, nml=model, iostat=ios)
  print '(a,l2,1x,a)', 'unknown name fails', ios > 0, trim(top%name)
  read (u, nml=model, iostat=ios)
  print '(a,l2)', 'subscript out of range fails', ios /= 0
  close (u, status='delete')
contains
  subroutine show
    integer :: k
    print '(a,1x,2i4,3f6.2,l2)', top
    do k = 1, 3
       print '(a,1x,2i4,3f6.2,l2)', lay(k)
    end do
    print '(4(1x,a))', words
    print '(3i3)', (grid(k,:), k = 1, 3)
    print '(4f6.2)', zs
    print '(es12.4)', eps
  end subroutine show
end program io_user_namelist_nested
