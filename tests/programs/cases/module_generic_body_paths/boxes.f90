! A type the other modules and the external procedures share.
module boxes
  implicit none
  type box
    real :: w, h
  end type box
end module boxes
